#pragma once

#include <QStringList>

// The outcome of refreshing several directory entries from the outside
// registry: how many were updated, one error text per entry that was not.
struct FetchUpdateBatchResult {
    int updated = 0;
    QStringList errors;
};
