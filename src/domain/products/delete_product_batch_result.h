#pragma once

#include <QStringList>

// The outcome of deleting several products: how many items succeeded and one
// error text per item (or CSV row) that did not.
struct DeleteProductBatchResult {
    int deleted = 0;
    QStringList errors;
};
