#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class Subscription;
}

// A workspace's subscription to a plan, as the service sends it.
struct BillingSubscriptionModel {
    QString id;
    QString workspaceId;
    QString planId;
    QString status;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> expiresAt;
    bool autoRenew = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> createdBy;      // present only when on the wire
    std::optional<QString> createdByEmail; // present only when on the wire

    static BillingSubscriptionModel fromProto(const morlan::Subscription &message);
    QVariantMap toJson() const;
};
