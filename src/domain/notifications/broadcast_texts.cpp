/*
 * Normalises the texts, versions and platform lists of broadcasts. The functions keep no state
 * apart from one compiled pattern, and they trim their input, so blank values count as absent.
 */
#include "domain/notifications/broadcast_texts.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QRegularExpression &_broadcastSemver() {
    // Compiled once, on the first call, and reused afterwards.
    static const QRegularExpression pattern(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    return pattern;
}

} // namespace

QString notificationQueryLanguage(const QString &language) {
    return language.trimmed().toLower() == QLatin1String("ru") ? QStringLiteral("ru") : QStringLiteral("en");
}

QString localizedText(const LocaleTexts &texts, const QString &language) {
    // Only the wanted language is lower-cased; stored codes are compared as they are, so a text
    // under "RU" is not found here and can only be reached by the last fallback.
    const QString own = localeTextOf(texts, language.toLower()).trimmed();
    if (!own.isEmpty())
        return own;
    const QString english = localeTextOf(texts, QStringLiteral("en")).trimmed();
    if (!english.isEmpty())
        return english;
    for (const auto &entry : texts) {
        const QString t = entry.second.trimmed();
        if (!t.isEmpty())
            return t;
    }
    return {};
}

LocaleTexts localeMap(const QString &english, const QString &russian) {
    LocaleTexts out;
    if (!english.trimmed().isEmpty())
        out.append({QStringLiteral("en"), english.trimmed()});
    if (!russian.trimmed().isEmpty())
        out.append({QStringLiteral("ru"), russian.trimmed()});
    return out;
}

bool isBroadcastVersion(const QString &version) {
    const QString v = version.trimmed();
    // \d would also take digits of other scripts; the version is ASCII.
    if (v.isEmpty())
        return true;
    for (const QChar c : v) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    // The loop has left only ASCII digits and dots, so this checks the grouping: "1.2.3" passes,
    // "1.2" fails.
    return _broadcastSemver().match(v).hasMatch();
}

QStringList sanitizeBroadcastPlatforms(const QStringList &platforms) {
    QSet<QString> given;
    for (const QString &p : platforms)
        given.insert(p.trimmed().toLower());
    QStringList out;
    // Walking the known list rather than the input fixes the order and removes duplicates: "iOS",
    // "web", "ios" gives "web", "ios".
    for (const char *known : {"web", "android", "ios", "linux", "windows", "macos"}) {
        if (given.contains(QLatin1String(known)))
            out.append(QLatin1String(known));
    }
    return out;
}
