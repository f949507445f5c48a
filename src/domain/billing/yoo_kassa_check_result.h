#pragma once

#include "domain/billing/workspace_balance.h"

#include <QString>

#include <optional>

// One check of a started payment; the new balance when the service sent one.
struct YooKassaCheckResult {
    QString status;
    bool balanceUpdated = false;
    std::optional<WorkspaceBalance> balance;
};
