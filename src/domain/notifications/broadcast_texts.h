#pragma once

#include "domain/notifications/locale_texts.h"

#include <QString>
#include <QStringList>

// "ru" when the text, trimmed and lower-cased, is "ru"; "en" otherwise.
QString notificationQueryLanguage(const QString &language);
// The text for a language: the language's own when not blank, else the
// English one, else the first that is not blank, else "" (trimmed).
QString localizedText(const LocaleTexts &texts, const QString &language);
// "en" then "ru", each only when not blank, trimmed.
LocaleTexts localeMap(const QString &english, const QString &russian);
// True for a blank text and for three dot-separated groups of digits.
bool isBroadcastVersion(const QString &version);
// The known platforms among `platforms` (trimmed, lower-cased), in the fixed
// order web, android, ios, linux, windows, macos; others are dropped.
QStringList sanitizeBroadcastPlatforms(const QStringList &platforms);
