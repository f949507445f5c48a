#pragma once

#include "domain/notifications/locale_texts.h"

#include <QString>
#include <QStringList>

// Interface texts of the broadcast vocabulary (statuses, audiences,
// platforms, versions, push delivery statuses) and the search match of the
// broadcast and template lists. A code outside the vocabulary is shown as
// it is; an empty one as an em dash.

QString broadcastStatusLabel(const QString &status);
QString broadcastTargetLabel(const QString &target);
QString broadcastPlatformLabel(const QString &code);
// The cleaned codes' labels joined by ", "; "all platforms" when none is left.
QString broadcastPlatformsLabel(const QStringList &codes);
QString broadcastVersionLabel(const QString &version);
QString broadcastPushStatusLabel(const QString &status);

// The searchable audience text: the base, the platforms' label, the raw
// codes and the version, joined by blanks.
QString broadcastAudienceExtra(const QString &base, const QStringList &platforms, const QString &version);

// Whether the lower-cased, trimmed query occurs in the lead, the extra text,
// the titles and the bodies joined by blanks; an empty query matches all.
bool broadcastMatchesQuery(const QString &lead, const QString &extra, const LocaleTexts &titles,
                           const LocaleTexts &bodies, const QString &query);

// The interface language's code, trimmed and lower-cased; "en" when blank.
QString currentUiLanguage();
QString uiLanguageOrEnglish(const QString &code);
