#pragma once

#include "domain/notifications/create_broadcast_input.h"

// An administrative broadcast.
struct NotificationBroadcast {
    QString id;
    LocaleTexts title;
    LocaleTexts body;
    QString bodyFormat;
    QString target;
    QStringList userIds;
    std::optional<QDateTime> sendAt;
    QString status;
    QString createdByEmail;
    int recipientCount = 0;
    QStringList platforms;
    QString version;

    bool isPending() const { return status == QLatin1String("pending"); }
    bool isSent() const { return status == QLatin1String("sent"); }
    QString localeTitle(const QString &language) const;
    // A new broadcast with the same content, to send again at once.
    CreateBroadcastInput toRepeatDraft() const;
};
