#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An invitation to a workspace. The token is what a user enters, alone or
// at the end of a link, to join.
struct WorkspaceInvite {
    QString id;
    QString token;
    qint64 acl = 0; // role bits granted
    std::optional<int> maxUses;
    std::optional<int> usedCount;
    bool isActive = false;
    std::optional<QDateTime> expiresAt;
    std::optional<QDateTime> createdAt;
};
