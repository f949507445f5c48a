/*
 * Reduces a language code to "en" or "ru": "EN-us" gives "en", "de" gives "ru".
 */
#include "data/errors/app_error_locale.h"

QString normalizeAppErrorLocale(const QString &languageCode) {
    return languageCode.toLower().startsWith(QLatin1String("en")) ? QStringLiteral("en")
                                                                 : QStringLiteral("ru");
}

QString defaultAppErrorLocale() {
    return QStringLiteral("ru");
}

// Can be replaced at run time; until then it answers "ru".
std::function<QString()> readAppErrorLocale = &defaultAppErrorLocale;
