#pragma once

#include <QStringList>

// The outcome of deleting several global unit sets: how many were deleted
// and one error text per set that was not.
struct DeleteUnitBatchResult {
    int deleted = 0;
    QStringList errors;
};
