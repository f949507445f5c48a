#pragma once

#include "data/billing/billing_plan_model.h"
#include "data/billing/billing_subscription_model.h"
#include "data/billing/workspace_balance_model.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WorkspaceDetail;
}

// A workspace as the lists show it: the workspace's own fields copied flat,
// then its owner, member count, plan, subscription, balance and the
// caller's role bits in it.
struct WorkspaceDetailModel {
    QString id;
    QString ownerId;
    QString name;
    QString description;
    bool isActive = false;
    bool isDelete = false;
    bool billingBlocked = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QString ownerEmail;
    qint64 membersTotal = 0;
    std::optional<BillingPlanModel> plan;
    std::optional<BillingSubscriptionModel> subscription;
    std::optional<WorkspaceBalanceModel> balance;
    qint64 callerAcl = 0;

    static WorkspaceDetailModel fromProto(const morlan::WorkspaceDetail &message);
    QVariantMap toJson() const;
};
