/*
 * Converts a workspace member from its protobuf message and writes it as a JSON map, leaving out
 * the join date and avatar when there is none.
 */
#include "data/workspaces/workspace_member_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "workspaces.pb.h"

WorkspaceMemberModel WorkspaceMemberModel::fromProto(const morlan::WorkspaceMember &message) {
    WorkspaceMemberModel m;
    m.userId = QString::fromStdString(message.userid());
    m.email = QString::fromStdString(message.email());
    m.name = QString::fromStdString(message.name());
    m.acl = message.acl();
    m.joinedAt = DtoDates::_tsToDate(message.joinedat());
    m.online = message.online();
    // The helper makes an empty id none, so toJson omits "avatar_id" instead of writing an empty
    // text.
    m.avatarId = DtoLists::optionalString(message.avatarid());
    return m;
}

QVariantMap WorkspaceMemberModel::toJson() const {
    QVariantMap json{{QStringLiteral("user_id"), userId},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("acl"), acl}};
    // The key is skipped when the helper yields no text for the date, for example when the member
    // has no join date.
    if (const auto d = DtoDates::_dateToJson(joinedAt))
        json.insert(QStringLiteral("joined_at"), *d);
    json.insert(QStringLiteral("online"), online);
    if (avatarId)
        json.insert(QStringLiteral("avatar_id"), *avatarId);
    return json;
}
