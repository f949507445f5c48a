#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of broadcasts cancelled and one error text per
// failed item.
struct BroadcastBatchCanceledResult {
    int canceled = 0;
    QStringList errors;
};
