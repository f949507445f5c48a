#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One member of a workspace.
struct WorkspaceMember {
    QString userId;
    QString email;
    QString name;
    qint64 acl = 0; // role bits in the workspace
    std::optional<QDateTime> joinedAt;
    bool online = false;
    std::optional<QString> avatarId; // never the empty string

    bool hasAvatar() const { return avatarId && !avatarId->isEmpty(); }
};
