#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WorkspaceActivityEvent;
}

// One entry of a workspace's activity journal.
struct WorkspaceActivityEventModel {
    QString id;
    QString workspaceId;
    std::optional<QString> userId; // none when not carried
    QString action;
    std::optional<QString> reason; // none when empty
    std::optional<QDateTime> createdAt;
    std::optional<QString> userEmail; // none when not carried
    std::optional<QString> userName;  // none when not carried

    static WorkspaceActivityEventModel fromProto(const morlan::WorkspaceActivityEvent &message);
    QVariantMap toJson() const;
};
