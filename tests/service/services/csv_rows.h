#pragma once

#include <string>
#include <vector>

namespace testservice {

// One data row of an imported CSV file: its line number, the product key
// (an id or an article) and the quantity text.
struct CsvRow {
    int line;
    std::string product;
    std::string quantity;
};

// Rows of a CSV file of items, comma-separated with optional quotes: a
// header naming a product column ("product_id", "id" or "article") and a
// quantity column ("quantity", "qty", "planned_qty" or "count"), then one row
// per item; blank lines are skipped. False for a file without such a header.
bool parseCsv(const std::string& data, std::vector<CsvRow>* rows, bool* byArticle);

} // namespace testservice
