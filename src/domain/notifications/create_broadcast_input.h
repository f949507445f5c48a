#pragma once

#include "domain/notifications/locale_texts.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// What a new broadcast is made of; without `sendAt` it goes out at once.
struct CreateBroadcastInput {
    QString templateId;
    LocaleTexts title;
    LocaleTexts body;
    QString bodyFormat;
    QString target;
    QStringList userIds;
    std::optional<QDateTime> sendAt;
    QStringList platforms;
    QString version;
};
