/*
 * Carries a broadcast between the protobuf reply and the mapper. It holds more than the entity
 * takes over: `templateId`, `sentAt` and `createdBy`, for example, go no further than this struct.
 */
#pragma once

#include "domain/notifications/locale_texts.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace morlan {
// Lets fromProto be declared without including notifications.pb.h.
class Broadcast;
}

// An administrative broadcast; its platforms are sanitised on arrival.
struct BroadcastModel {
    QString id;
    QString templateId;
    LocaleTexts title;
    LocaleTexts body;
    QString bodyFormat;
    QString target;
    QStringList userIds;
    std::optional<QDateTime> sendAt;
    std::optional<QDateTime> sentAt;
    QString status;
    QString createdBy;
    QString createdByEmail;
    QString notificationId;
    int recipientCount = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QStringList platforms;
    QString version;

    static BroadcastModel fromProto(const morlan::Broadcast &b);
};
