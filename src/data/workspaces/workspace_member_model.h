#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WorkspaceMember;
}

// One member of a workspace with the member's role bits.
struct WorkspaceMemberModel {
    QString userId;
    QString email;
    QString name;
    qint64 acl = 0;
    std::optional<QDateTime> joinedAt;
    bool online = false;
    std::optional<QString> avatarId; // none when empty

    static WorkspaceMemberModel fromProto(const morlan::WorkspaceMember &message);
    QVariantMap toJson() const;
};
