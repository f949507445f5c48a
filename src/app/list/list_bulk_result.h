#pragma once

#include <QStringList>
#include <QtGlobal>

// What the service answered to one bulk operation: how many rows it
// changed (its count, not how many were sent) and its per-row errors.
struct ListBulkResult
{
    qint64 count = 0;
    QStringList errors{};
};
