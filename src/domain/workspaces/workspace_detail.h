#pragma once

#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"
#include "domain/billing/workspace_balance.h"
#include "domain/workspaces/workspace.h"

#include <QString>

#include <optional>

// A workspace as the lists show it.
struct WorkspaceDetail {
    Workspace workspace;
    QString ownerEmail;
    qint64 membersTotal = 0;
    std::optional<BillingSubscription> subscription;
    std::optional<BillingPlan> plan;
    std::optional<WorkspaceBalance> balance;
    qint64 callerAcl = 0; // the signed-in user's role bits in this workspace
};
