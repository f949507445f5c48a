#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A workspace's subscription to a plan.
struct BillingSubscription {
    QString planId;
    QString status;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> expiresAt;
    bool autoRenew = false;
    std::optional<QString> createdByEmail;
};
