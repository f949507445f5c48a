#pragma once

#include <QStringList>

// The outcome of deleting several workspace organisations: how many were
// deleted, one error text per organisation that was not.
struct DeleteWsOrgBatchResult {
    QStringList errors;
    int deleted = 0;
};
