#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WorkspaceInvite;
}

// One invitation to a workspace. The token is what a user enters to join;
// it is a secret and never goes into a log in the clear.
struct WorkspaceInviteModel {
    QString id;
    QString workspaceId;
    QString createdBy;
    QString token;
    qint64 acl = 0;
    std::optional<int> maxUses;   // none when not carried (or 0)
    std::optional<int> usedCount; // none when not carried (or 0)
    bool isActive = false;
    std::optional<QDateTime> expiresAt;
    std::optional<QDateTime> createdAt;

    static WorkspaceInviteModel fromProto(const morlan::WorkspaceInvite &message);
    QVariantMap toJson() const;
};
