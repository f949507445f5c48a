#pragma once

#include <QStringList>

// The outcome of deleting several directory organisations: how many were
// deleted, one error text per organisation that was not.
struct DeleteOrgBatchResult {
    int deleted = 0;
    QStringList errors;
};
