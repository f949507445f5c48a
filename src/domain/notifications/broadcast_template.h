/*
 * Holds a reusable broadcast text with title and body per locale; localeTitle resolves the title
 * through localizedText and so shares its fallback order.
 */
#pragma once

#include "domain/notifications/broadcast_texts.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// A reusable broadcast text.
struct BroadcastTemplate {
    QString id;
    QString name;
    LocaleTexts title;
    LocaleTexts body;
    QString target;
    std::optional<QDateTime> updatedAt;
    QStringList platforms;
    QString version;

    QString localeTitle(const QString &language) const { return localizedText(title, language); }
};
