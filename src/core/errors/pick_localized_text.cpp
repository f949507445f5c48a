/*
 * Scans the texts once, returning at the first non-empty match and remembering candidates for the
 * fallback on the way.
 */
#include "core/errors/pick_localized_text.h"

QString pickLocalizedText(const QList<AppErrorText> &texts, const QString &locale) {
    QString en;
    QString ru;
    QString first;
    bool haveFirst = false;
    for (const AppErrorText &item : texts) {
        // Only the item's side is lower-cased, so `locale` must already be lower case to match.
        const QString itemLocale = item.locale.toLower();
        if (itemLocale == locale && !item.text.isEmpty())
            return item.text;
        if (!item.text.isEmpty()) {
            if (itemLocale == QLatin1String("en"))
                en = item.text;
            else if (itemLocale == QLatin1String("ru"))
                ru = item.text;
        }
        if (!haveFirst) {
            first = item.text;
            haveFirst = true;
        }
    }
    // Each locale other than "en" prefers Russian here: "de" without a German text gets the
    // Russian one even when an English one exists.
    const QString &preferred = locale == QLatin1String("en") ? en : ru;
    if (!preferred.isEmpty())
        return preferred;
    if (!en.isEmpty())
        return en;
    if (!ru.isEmpty())
        return ru;
    return first;
}
