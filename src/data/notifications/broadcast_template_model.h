/*
 * Carries a broadcast template from the protobuf reply to the mapper, which leaves `bodyFormat`,
 * `createdBy` and `createdAt` behind.
 */
#pragma once

#include "domain/notifications/locale_texts.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace morlan {
// Not the global BroadcastTemplate, which is the domain entity.
class BroadcastTemplate;
}

// A broadcast template; its platforms are sanitised on arrival.
struct BroadcastTemplateModel {
    QString id;
    QString name;
    LocaleTexts title;
    LocaleTexts body;
    QString bodyFormat;
    QString target;
    QString createdBy;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QStringList platforms;
    QString version;

    static BroadcastTemplateModel fromProto(const morlan::BroadcastTemplate &t);
};
