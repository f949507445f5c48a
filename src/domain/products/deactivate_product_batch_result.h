#pragma once

#include <QStringList>

// The outcome of deactivating several products: how many items succeeded and one
// error text per item (or CSV row) that did not.
struct DeactivateProductBatchResult {
    int deactivated = 0;
    QStringList errors;
};
