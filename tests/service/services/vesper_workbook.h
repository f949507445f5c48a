#pragma once

#include <string>

namespace testservice {

// The conversion of a Vesper export into an XLSX workbook.
//
// The export is JSON: either an array of records (one sheet "Data") or an
// object whose members that are arrays of records become one sheet each,
// named after the member. A sheet's first row names the columns (every key
// of its records, sorted); each record is one row below
// it. Numbers and booleans keep their type, texts are written as texts
// (never as formulas), nested values as their JSON text, null as an empty
// cell.
class VesperWorkbook {
public:
    // The workbook's bytes; on failure false and a message in `error`.
    static bool convert(const std::string& json, std::string* xlsx, std::string* error);
};

} // namespace testservice
