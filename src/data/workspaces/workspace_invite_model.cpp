/*
 * Converts an invitation from its protobuf message and writes it as a JSON map. Use counts and
 * dates are optional, and toJson drops the keys of those that are none.
 */
#include "data/workspaces/workspace_invite_model.h"

#include "data/dto_dates.h"

#include "workspaces.pb.h"

WorkspaceInviteModel WorkspaceInviteModel::fromProto(const morlan::WorkspaceInvite &message) {
    WorkspaceInviteModel m;
    m.id = QString::fromStdString(message.id());
    m.workspaceId = QString::fromStdString(message.workspaceid());
    m.createdBy = QString::fromStdString(message.createdby());
    m.token = QString::fromStdString(message.token());
    m.acl = message.acl();
    // A count at its default is not carried by the service; it reads as none.
    if (message.has_maxuses() && message.maxuses() != 0)
        m.maxUses = message.maxuses();
    // The same rule as for the limit: an invitation used 0 times holds none, one used 3 times
    // holds 3. Code that needs a number must take none as 0.
    if (message.has_usedcount() && message.usedcount() != 0)
        m.usedCount = message.usedcount();
    m.isActive = message.isactive();
    m.expiresAt = DtoDates::_tsToDate(message.expiresat());
    m.createdAt = DtoDates::_tsToDate(message.createdat());
    return m;
}

// The map holds the token unmasked, so the rule against logging the token covers the whole map
// too.
QVariantMap WorkspaceInviteModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id},
                     {QStringLiteral("workspace_id"), workspaceId},
                     {QStringLiteral("created_by"), createdBy},
                     {QStringLiteral("token"), token},
                     {QStringLiteral("acl"), acl}};
    // Since 0 was turned into none on reading, a limit of 0 never shows up here as a key after
    // fromProto.
    if (maxUses)
        json.insert(QStringLiteral("max_uses"), *maxUses);
    if (usedCount)
        json.insert(QStringLiteral("used_count"), *usedCount);
    json.insert(QStringLiteral("is_active"), isActive);
    if (const auto d = DtoDates::_dateToJson(expiresAt))
        json.insert(QStringLiteral("expires_at"), *d);
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    return json;
}
