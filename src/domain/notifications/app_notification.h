#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of an inbox; `readAt` absent means unread.
struct AppNotification {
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

    bool isAdminBroadcast() const;
    bool linksToUserIssue() const;
    // Whether the issue card opens in the support mode; none unless the
    // notification links to an issue.
    std::optional<bool> issueCardAdminMode() const;
    bool signalsIssueAttentionForAdmin() const;
    // The key of a row of the administrative inbox: "<id>|<recipient id>".
    QString recipientRowKey() const;

    AppNotification copyWith(std::optional<QDateTime> newReadAt) const;
};
