#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of items removed and one error text per
// failed item.
struct BroadcastBatchDeletedResult {
    int deleted = 0;
    QStringList errors;
};
