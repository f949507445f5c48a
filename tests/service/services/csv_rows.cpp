/*
 * Turns CSV text into product and quantity pairs. The first line that isn't blank must be the
 * header; it fixes the two column positions, and later lines are split and read by them. A record
 * is one physical line, so a quoted cell can't contain a line break.
 */
#include "csv_rows.h"
#include "service_text.h"

#include <cctype>
#include <sstream>

namespace testservice {

namespace {

} // namespace


static std::vector<std::string> splitCsvLine(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
            if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += ch;
        }
    }
    cells.push_back(cell);
    // Trimming comes after unquoting, so blanks at the ends of quoted cells go too.
    for (std::string& c : cells) {
        while (!c.empty() && std::isspace(static_cast<unsigned char>(c.back())))
            c.pop_back();
        c.erase(0, c.find_first_not_of(" \t"));
    }
    return cells;
}

bool parseCsv(const std::string& data, std::vector<CsvRow>* rows, bool* byArticle)
{
    std::istringstream in(data);
    std::string line;
    int number = 0;
    int productColumn = -1;
    int quantityColumn = -1;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so row numbers match the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t,") == std::string::npos)
            continue;
        const std::vector<std::string> cells = splitCsvLine(line);
        if (productColumn < 0) {
            for (int i = 0; i < int(cells.size()); ++i) {
                const std::string h = lower(cells[size_t(i)]);
                // An id column wins over an article column in either order: "article,id,qty" gives
                // column 1 and byArticle false.
                if (h == "product_id" || h == "id")
                    productColumn = i, *byArticle = false;
                else if (h == "article" && productColumn < 0)
                    productColumn = i, *byArticle = true;
                else if (h == "quantity" || h == "qty" || h == "planned_qty" || h == "count")
                    quantityColumn = i;
            }
            if (productColumn < 0 || quantityColumn < 0)
                return false;
            continue;
        }
        // A short row gives empty text for its missing cells and is still added.
        const auto at = [&](int i) { return i < int(cells.size()) ? cells[size_t(i)] : std::string(); };
        rows->push_back(CsvRow{number, at(productColumn), at(quantityColumn)});
    }
    return productColumn >= 0;
}

} // namespace testservice
