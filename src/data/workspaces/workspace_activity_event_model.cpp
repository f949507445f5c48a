/*
 * Converts a journal entry from its protobuf message and writes it as a JSON map. Values that may
 * be missing are kept as optionals, so toJson can leave their keys out instead of writing empty
 * texts.
 */
#include "data/workspaces/workspace_activity_event_model.h"

#include "data/dto_dates.h"
#include "data/dto_lists.h"

#include "workspaces.pb.h"

namespace {

// A text the service does not carry at its default: none when absent or empty.
std::optional<QString> carried(bool has, const std::string &value) {
    // The text counts only when it is both present and not empty: (true, "") gives none, (true,
    // "x") gives "x".
    if (!has || value.empty())
        return std::nullopt;
    return QString::fromStdString(value);
}

} // namespace

WorkspaceActivityEventModel WorkspaceActivityEventModel::fromProto(const morlan::WorkspaceActivityEvent &message) {
    WorkspaceActivityEventModel m;
    m.id = QString::fromStdString(message.id());
    m.workspaceId = QString::fromStdString(message.workspaceid());
    // Reading an unset protobuf field is harmless: the getter returns the default, which carried()
    // then turns into none.
    m.userId = carried(message.has_userid(), message.userid());
    m.action = QString::fromStdString(message.action());
    m.reason = DtoLists::optionalString(message.reason());
    m.createdAt = DtoDates::_tsToDate(message.createdat());
    m.userEmail = carried(message.has_useremail(), message.useremail());
    m.userName = carried(message.has_username(), message.username());
    return m;
}

QVariantMap WorkspaceActivityEventModel::toJson() const {
    QVariantMap json{{QStringLiteral("id"), id}, {QStringLiteral("workspace_id"), workspaceId}};
    // A missing value leaves no key at all, neither null nor an empty text.
    if (userId)
        json.insert(QStringLiteral("user_id"), *userId);
    json.insert(QStringLiteral("action"), action);
    if (reason)
        json.insert(QStringLiteral("reason"), *reason);
    if (const auto d = DtoDates::_dateToJson(createdAt))
        json.insert(QStringLiteral("created_at"), *d);
    if (userEmail)
        json.insert(QStringLiteral("user_email"), *userEmail);
    if (userName)
        json.insert(QStringLiteral("user_name"), *userName);
    return json;
}
