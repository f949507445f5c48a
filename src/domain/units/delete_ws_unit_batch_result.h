#pragma once

#include <QStringList>

// The outcome of deleting several workspace unit sets: how many were
// deleted and one error text per set that was not.
struct DeleteWsUnitBatchResult {
    int deleted = 0;
    QStringList errors;
};
