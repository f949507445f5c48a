#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One entry of a workspace's audit journal; `action` is the action's code.
struct WorkspaceAuditEvent {
    QString action;
    std::optional<QString> reason;
    std::optional<QDateTime> createdAt;
    std::optional<QString> userEmail;
    std::optional<QString> userName;
};
