#include "ui/kit/kit_translate.h"

#include "core/i18n/translator.h"

QString kitTranslate(const QString& key)
{
    // An empty text (a label not filled in yet) is no key: nothing to look
    // up or record as missing.
    if (key.isEmpty()) {
        return key;
    }
    return Translator::translate(key);
}

bool kitLooksLikeKey(const QString& text)
{
    if (text.isEmpty() || !(text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z'))) {
        return false;
    }
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                        || c == QLatin1Char('_');
        if (!ok) {
            return false;
        }
    }
    return true;
}

QString kitTranslateIfKey(const QString& text)
{
    return kitLooksLikeKey(text) ? kitTranslate(text) : text;
}
