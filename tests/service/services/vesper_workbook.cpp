/*
 * Parses JSON text into a protobuf Value, picks out the parts that are arrays of objects and
 * writes each as one sheet of an XLSX file through libxlsxwriter. The library writes to a path, so
 * the workbook goes to a temporary file that is read back into memory once the workbook is closed.
 * The list of sheets only points into the parsed value, so that value has to stay alive and
 * unchanged until the last row is written. Sheets and columns pass through sorted containers,
 * which gives equal input the same layout on each run.
 */
#include "vesper_workbook.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/json_util.h>

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace testservice {

namespace {

using google::protobuf::Value;

struct Sheet {
    std::string name;
    // Borrowed from the parsed root in convert(), not owned.
    const google::protobuf::ListValue* rows;
};

// Excel's rules for sheet names: at most 31 characters, none of []:*?/\.
std::string sheetName(const std::string& key, std::set<std::string>& used)
{
    std::string name;
    // Each forbidden character becomes an underscore: "a/b" turns into "a_b".
    for (char c : key)
        name += std::string("[]:*?/\\").find(c) == std::string::npos ? c : '_';
    if (name.empty())
        name = "Sheet";
    name = name.substr(0, 31);
    std::string unique = name;
    // Cutting the base to 28 leaves room for the underscore and two digits: 28 + 1 + 2 = 31. A
    // second "Data" becomes "Data_2".
    for (int n = 2; used.count(unique); ++n)
        unique = name.substr(0, 28) + "_" + std::to_string(n);
    used.insert(unique);
    return unique;
}

// The members of a JSON object sorted by key: the parsed object keeps no
// order of its own.
std::map<std::string, const Value*> sorted(const google::protobuf::Struct& object)
{
    std::map<std::string, const Value*> out;
    // The map holds pointers into `object`, which must outlive it.
    for (const auto& [key, value] : object.fields())
        out.emplace(key, &value);
    return out;
}

// An empty list counts as a table and yields a blank sheet. One element that is not an object
// rules out the whole list.
bool isTable(const Value& v)
{
    if (v.kind_case() != Value::kListValue)
        return false;
    for (const Value& row : v.list_value().values()) {
        if (row.kind_case() != Value::kStructValue)
            return false;
    }
    return true;
}

// Owns a path, not an open file: the constructor only composes the name, and the destructor
// removes whatever was written there.
class TempFile {
public:
    TempFile()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("morlan-vesper-" + std::to_string(random()) + std::to_string(random()) + ".xlsx");
    }
    ~TempFile()
    {
        std::error_code ignored;
        // The error_code overload reports a missing file without throwing, which a destructor must
        // not do.
        std::filesystem::remove(m_path, ignored);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace

bool VesperWorkbook::convert(const std::string& json, std::string* xlsx, std::string* error)
{
    Value root;
    if (!google::protobuf::util::JsonStringToMessage(json, &root).ok()) {
        *error = "The file is not valid JSON";
        return false;
    }
    std::vector<Sheet> sheets;
    std::set<std::string> used;
    if (isTable(root)) {
        sheets.push_back({sheetName("Data", used), &root.list_value()});
    } else if (root.kind_case() == Value::kStructValue) {
        // Members that are no table are passed over: {"a":[{"x":1}],"b":5} gives the single sheet
        // "a".
        for (const auto& [key, value] : sorted(root.struct_value())) {
            if (isTable(*value))
                sheets.push_back({sheetName(key, used), &value->list_value()});
        }
    }
    if (sheets.empty()) {
        *error = "The file holds no list of records";
        return false;
    }

    TempFile file;
    lxw_workbook* workbook = workbook_new(file.path().c_str());
    if (!workbook) {
        *error = "The workbook cannot be written";
        return false;
    }
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (const Sheet& sheet : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name.c_str());
        std::vector<std::string> columns;
        std::map<std::string, lxw_col_t> index;
        std::set<std::string> keys;
        // A first pass gathers the keys of all records, because a record may lack some. For
        // [{"b":1},{"a":2}] the columns are a and b, so 1 goes to row 1, column 1 and 2 to row 2,
        // column 0.
        for (const Value& row : sheet.rows->values()) {
            for (const auto& field : row.struct_value().fields())
                keys.insert(field.first);
        }
        for (const std::string& key : keys) {
            index.emplace(key, lxw_col_t(columns.size()));
            columns.push_back(key);
        }
        for (std::size_t c = 0; c < columns.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), columns[c].c_str(), bold);
        lxw_row_t r = 1;
        for (const Value& row : sheet.rows->values()) {
            for (const auto& [key, member] : sorted(row.struct_value())) {
                const Value& value = *member;
                const lxw_col_t c = index[key];
                switch (value.kind_case()) {
                case Value::kNumberValue:
                    worksheet_write_number(ws, r, c, value.number_value(), nullptr);
                    break;
                case Value::kBoolValue:
                    worksheet_write_boolean(ws, r, c, value.bool_value(), nullptr);
                    break;
                case Value::kStringValue:
                    worksheet_write_string(ws, r, c, value.string_value().c_str(), nullptr);
                    break;
                case Value::kStructValue:
                case Value::kListValue: {
                    std::string text;
                    (void)google::protobuf::util::MessageToJsonString(value, &text);
                    worksheet_write_string(ws, r, c, text.c_str(), nullptr);
                    break;
                }
                // Null ends here, and its cell stays unwritten.
                default:
                    break;
                }
            }
            ++r;
        }
    }
    // Closing is what writes the file and frees the workbook, so the bytes can be read only after
    // it.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        *error = "The workbook cannot be written";
        return false;
    }
    std::ifstream in(file.path(), std::ios::binary);
    xlsx->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !xlsx->empty();
}

} // namespace testservice
