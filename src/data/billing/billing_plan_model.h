#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class BillingPlan;
}

// A tariff plan as the service sends it. Amounts are decimal texts, passed
// on as they are.
struct BillingPlanModel {
    QString id;
    QString name;
    QString description;
    QString price;
    std::optional<int> periodDays; // present only when on the wire
    std::optional<int> maxMembers; // present only when on the wire
    bool isActive = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static BillingPlanModel fromProto(const morlan::BillingPlan &message);
    QVariantMap toJson() const;
};
