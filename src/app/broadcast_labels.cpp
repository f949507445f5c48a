/*
 * Turns broadcast codes into interface texts and matches list rows against a search query. The
 * label functions hand their own small table to mapped() and read its empty result as "no such
 * code", after which each picks its fallback: the code itself or a fixed text. Nothing is cached
 * here, so a label is translated anew at each call. The search joins all its parts into one
 * lower-case text and looks for the query in that.
 */
#include "app/broadcast_labels.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "domain/notifications/broadcast_texts.h"

namespace {

const QString kDash = QStringLiteral("\u2014");

QString mapped(const QString &code, std::initializer_list<std::pair<const char *, QString>> table)
{
    // The comparison is exact and case-sensitive: "sent" finds its key, "Sent" does not and is
    // left to the caller's fallback. Only the matching key is translated.
    for (const auto &[from, key] : table) {
        if (code == QLatin1String(from))
            return Translator::translate(key);
    }
    return QString();
}

} // namespace

QString broadcastStatusLabel(const QString &status)
{
    // Handled before the lookup, because the fallback at the end would hand an empty status back
    // as an empty label.
    if (status.isEmpty())
        return kDash;
    const QString label = mapped(status, {{"pending", TR_KEY("admin_broadcast_status_pending")},
                                          {"sent", TR_KEY("admin_broadcast_status_sent")},
                                          {"canceled", TR_KEY("admin_broadcast_status_canceled")}});
    return label.isEmpty() ? status : label;
}

QString broadcastTargetLabel(const QString &target)
{
    if (target.isEmpty())
        return kDash;
    const QString label = mapped(target, {{"all", TR_KEY("admin_broadcast_target_all")},
                                          {"users", TR_KEY("admin_broadcast_target_users")},
                                          {"admins", TR_KEY("admin_broadcast_target_admins")},
                                          {"roots", TR_KEY("admin_broadcast_target_roots")},
                                          {"ids", TR_KEY("admin_broadcast_target_ids")}});
    return label.isEmpty() ? target : label;
}

QString broadcastPlatformLabel(const QString &code)
{
    const QString label = mapped(code, {{"web", TR_KEY("admin_broadcast_platform_web")},
                                        {"android", TR_KEY("admin_broadcast_platform_android")},
                                        {"ios", TR_KEY("admin_broadcast_platform_ios")},
                                        {"linux", TR_KEY("admin_broadcast_platform_linux")},
                                        {"windows", TR_KEY("admin_broadcast_platform_windows")},
                                        {"macos", TR_KEY("admin_broadcast_platform_macos")}});
    return label.isEmpty() ? code : label;
}

QString broadcastPlatformsLabel(const QStringList &codes)
{
    // Cleaned before the emptiness test, so a list whose codes are all dropped reads the same as
    // an empty list.
    const QStringList clean = sanitizeBroadcastPlatforms(codes);
    if (clean.isEmpty())
        return Translator::translate(TR_KEY("admin_broadcast_platforms_all"));
    QStringList labels;
    for (const QString &code : clean)
        labels << broadcastPlatformLabel(code);
    return labels.join(QStringLiteral(", "));
}

QString broadcastVersionLabel(const QString &version)
{
    const QString trimmed = version.trimmed();
    return trimmed.isEmpty() ? kDash : trimmed;
}

QString broadcastPushStatusLabel(const QString &status)
{
    const QString label = mapped(status, {{"none", TR_KEY("admin_inbox_push_none")},
                                          {"pending", TR_KEY("admin_inbox_push_pending")},
                                          {"sent", TR_KEY("admin_inbox_push_sent")},
                                          {"skipped", TR_KEY("admin_inbox_push_skipped")},
                                          {"failed", TR_KEY("admin_inbox_push_failed")}});
    if (!label.isEmpty())
        return label;
    // An unknown code is shown untrimmed, just as it came; only a blank one gets the "unknown"
    // text.
    if (!status.trimmed().isEmpty())
        return status;
    return Translator::translate(TR_KEY("admin_inbox_push_unknown"));
}

QString broadcastAudienceExtra(const QString &base, const QStringList &platforms, const QString &version)
{
    QStringList parts{base, broadcastPlatformsLabel(platforms)};
    // The raw codes stand beside the translated labels so that a search finds a platform by
    // either. They are taken from the list as given, not from the cleaned one.
    parts += platforms;
    parts << version;
    return parts.join(QLatin1Char(' '));
}

bool broadcastMatchesQuery(const QString &lead, const QString &extra, const LocaleTexts &titles,
                           const LocaleTexts &bodies, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    // The query is one substring, not a set of words, so its words must stand side by side in the
    // same order. As the parts are joined by a blank, a match may run across two of them: lead
    // "New" and extra "Sent" give "new sent", which "w s" matches.
    QStringList parts{lead, extra};
    // Every language's title is searched, not just the one shown; the key of the pair is left out.
    for (const auto &entry : titles)
        parts << entry.second;
    for (const auto &entry : bodies)
        parts << entry.second;
    return parts.join(QLatin1Char(' ')).toLower().contains(q);
}

QString uiLanguageOrEnglish(const QString &code)
{
    // Trimmed first, so " RU " gives "ru" and a code of blanks alone gives "en".
    const QString clean = code.trimmed().toLower();
    return clean.isEmpty() ? QStringLiteral("en") : clean;
}

QString currentUiLanguage()
{
    return uiLanguageOrEnglish(ThemeCustomizer::instance().language.code());
}
