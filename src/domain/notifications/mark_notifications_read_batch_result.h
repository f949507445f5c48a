#pragma once

#include <QString>
#include <QStringList>

// The outcome of a batch: the number of notifications marked read and one error text per
// failed item.
struct MarkNotificationsReadBatchResult {
    int marked = 0;
    QStringList errors;
};
