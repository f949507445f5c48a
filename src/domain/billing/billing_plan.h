#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A tariff plan. The price is a decimal text, shown as the service gives it.
struct BillingPlan {
    QString id;
    QString name;
    QString description;
    QString price;
    std::optional<int> periodDays; // none when the service sent none
    std::optional<int> maxMembers; // none when the service sent none
    bool isActive = false;
    std::optional<QDateTime> createdAt;
};
