/*
 * Reads a workspace subscription from its protobuf message and writes it out as a map with
 * snake_case keys. Identifiers, status and the renewal flag are always written. Dates and creator
 * details appear only when they hold a value, so a reader of the map has to expect missing keys.
 */
#include "data/billing/billing_subscription_model.h"

#include "data/dto_dates.h"

#include "billing.pb.h"

BillingSubscriptionModel BillingSubscriptionModel::fromProto(const morlan::Subscription &message) {
    BillingSubscriptionModel m;
    m.id = QString::fromStdString(message.id());
    m.workspaceId = QString::fromStdString(message.workspaceid());
    m.planId = QString::fromStdString(message.planid());
    // Status stays the service's own text and is not checked against known values, so a new status
    // passes through unchanged.
    m.status = QString::fromStdString(message.status());
    m.startedAt = DtoDates::_tsToDate(message.startedat());
    m.expiresAt = DtoDates::_tsToDate(message.expiresat());
    m.autoRenew = message.autorenew();
    m.createdAt = DtoDates::_tsToDate(message.createdat());
    m.updatedAt = DtoDates::_tsToDate(message.updatedat());
    // Id and email of the creator are tested separately, since either can be sent without the
    // other. An empty text that was sent is kept as present.
    if (message.has_createdby())
        m.createdBy = QString::fromStdString(message.createdby());
    if (message.has_createdbyemail())
        m.createdByEmail = QString::fromStdString(message.createdbyemail());
    return m;
}

QVariantMap BillingSubscriptionModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("plan_id"), planId},
                     {QStringLiteral("status"), status}};
    // The date d exists only within the if, so a missing start date simply writes no key.
    if (const auto d = DtoDates::_dateToJson(startedAt))
        json.insert(QStringLiteral("started_at"), *d);
    if (const auto d = DtoDates::_dateToJson(expiresAt))
        json.insert(QStringLiteral("expires_at"), *d);
    // A plain bool, so it needs no presence test and false is written out too.
    json.insert(QStringLiteral("auto_renew"), autoRenew);
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    if (const auto d = DtoDates::_dateToJson(updatedAt))
        json.insert(QStringLiteral("updated_at"), *d);
    if (createdBy)
        json.insert(QStringLiteral("created_by"), *createdBy);
    if (createdByEmail)
        json.insert(QStringLiteral("created_by_email"), *createdByEmail);
    return json;
}
