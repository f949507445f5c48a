#pragma once

#include <QStringList>

// The outcome of activating several products: how many items succeeded and one
// error text per item (or CSV row) that did not.
struct ActivateProductBatchResult {
    int activated = 0;
    QStringList errors;
};
