/*
 * Flattens a workspace detail message into one value and writes it as a JSON map. The workspace's
 * own fields come from the nested message, the rest from the outer one. Plan, subscription and
 * balance convert themselves and stay none when the reply lacks them.
 */
#include "data/workspaces/workspace_detail_model.h"

#include "data/dto_dates.h"

#include "workspaces.pb.h"

WorkspaceDetailModel WorkspaceDetailModel::fromProto(const morlan::WorkspaceDetail &message) {
    WorkspaceDetailModel m;
    // A reference into the message, not a copy. If the nested workspace is unset, protobuf hands
    // back its default instance, so the texts become empty and the flags false.
    const morlan::Workspace &w = message.workspace();
    m.id = QString::fromStdString(w.id());
    m.ownerId = QString::fromStdString(w.ownerid());
    m.name = QString::fromStdString(w.name());
    m.description = QString::fromStdString(w.description());
    m.isActive = w.isactive();
    m.isDelete = w.isdelete();
    m.billingBlocked = w.billingblocked();
    m.createdAt = DtoDates::_tsToDate(w.createdat());
    m.updatedAt = DtoDates::_tsToDate(w.updatedat());
    m.ownerEmail = QString::fromStdString(message.owneremail());
    m.membersTotal = message.memberstotal();
    // An unset submessage would also read as a default instance, so without these presence checks
    // a workspace without a plan would get a present but blank one.
    if (message.has_plan())
        m.plan = BillingPlanModel::fromProto(message.plan());
    if (message.has_subscription())
        m.subscription = BillingSubscriptionModel::fromProto(message.subscription());
    if (message.has_balance())
        m.balance = WorkspaceBalanceModel::fromProto(message.balance());
    m.callerAcl = message.calleracl();
    return m;
}

QVariantMap WorkspaceDetailModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("owner_id"), ownerId},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("description"), description},
                     {QStringLiteral("is_active"), isActive},
                     {QStringLiteral("is_delete"), isDelete},
                     {QStringLiteral("billing_blocked"), billingBlocked}};
    // Dates are written only when the helper yields a value; otherwise the key is left out.
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    if (const auto d = DtoDates::_dateToJson(updatedAt))
        json.insert(QStringLiteral("updated_at"), *d);
    json.insert(QStringLiteral("owner_email"), ownerEmail);
    json.insert(QStringLiteral("members_total"), membersTotal);
    // The nested maps come from the billing models' own toJson, and a missing part leaves no key.
    if (plan)
        json.insert(QStringLiteral("plan"), plan->toJson());
    if (subscription)
        json.insert(QStringLiteral("subscription"), subscription->toJson());
    if (balance)
        json.insert(QStringLiteral("balance"), balance->toJson());
    json.insert(QStringLiteral("caller_acl"), callerAcl);
    return json;
}
