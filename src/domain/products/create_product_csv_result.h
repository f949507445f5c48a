#pragma once

#include <QStringList>

// The outcome of importing one chunk of a product CSV file: how many items succeeded and one
// error text per item (or CSV row) that did not.
struct CreateProductCSVResult {
    int created = 0;
    QStringList errors;
};
