/*
 * Reads a billing plan from its protobuf message and writes it out as a map. The two numeric
 * limits and the dates may be missing, and a missing one leaves its key out of the map.
 */
#include "data/billing/billing_plan_model.h"

#include "data/dto_dates.h"

#include "billing.pb.h"

BillingPlanModel BillingPlanModel::fromProto(const morlan::BillingPlan &message) {
    BillingPlanModel m;
    m.id = QString::fromStdString(message.id());
    m.name = QString::fromStdString(message.name());
    m.description = QString::fromStdString(message.description());
    m.price = QString::fromStdString(message.price());
    // An unset number would read as 0, so presence is checked first. A period of 0 that was really
    // sent is kept as 0, while an unset one stays nullopt.
    if (message.has_perioddays())
        m.periodDays = message.perioddays();
    if (message.has_maxmembers())
        m.maxMembers = message.maxmembers();
    m.isActive = message.isactive();
    m.createdAt = DtoDates::_tsToDate(message.createdat());
    m.updatedAt = DtoDates::_tsToDate(message.updatedat());
    return m;
}

QVariantMap BillingPlanModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("description"), description},
                     {QStringLiteral("price"), price}};
    // Checks whether the optional holds a value, not whether that value is non-zero: a stored 0
    // still writes "period_days" as 0.
    if (periodDays)
        json.insert(QStringLiteral("period_days"), *periodDays);
    if (maxMembers)
        json.insert(QStringLiteral("max_members"), *maxMembers);
    // Written unconditionally, so false appears in the map as an explicit value.
    json.insert(QStringLiteral("is_active"), isActive);
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    if (const auto d = DtoDates::_dateToJson(updatedAt))
        json.insert(QStringLiteral("updated_at"), *d);
    return json;
}
