/*
 * Reduces a language code to one of two error locales and supplies the default reader, which
 * answers "ru" for an empty code or any exception.
 */
#include "core/errors/app_error_locale.h"

#include "core/storage/theme_customizer.h"

QString normalizeAppErrorLocale(const QString &languageCode) {
    return languageCode.toLower().startsWith(QLatin1String("en")) ? QStringLiteral("en")
                                                                 : QStringLiteral("ru");
}

QString defaultAppErrorLocale() {
    try {
        const QString code = ThemeCustomizer::instance().language.code();
        if (code.isEmpty())
            return QStringLiteral("ru");
        return normalizeAppErrorLocale(code);
    } catch (...) {
        return QStringLiteral("ru");
    }
}

// Holds the function itself, so the language is looked up at each call.
std::function<QString()> readAppErrorLocale = &defaultAppErrorLocale;
