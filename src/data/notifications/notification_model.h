#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace morlan {
class Notification;
}

// One notification of an inbox.
struct NotificationModel {
    QString id;
    QString type;
    QString audience;
    QString workspaceId;
    QString entityType;
    QString entityId;
    QString actorUserId;
    QString actorEmail;
    QString title;
    QString body;
    bool isActive = false;
    QString resolvedBy;
    QString resolvedEmail;
    std::optional<QDateTime> resolvedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> readAt;
    QString language;
    QString recipientUserId;
    QString recipientEmail;

    static NotificationModel fromProto(const morlan::Notification &n);
};
