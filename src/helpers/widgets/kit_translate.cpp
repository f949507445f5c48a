/*
 * Forwards text lookups to Translator, keeping callers independent of it.
 */
#include "helpers/widgets/kit_translate.h"

#include "helpers/services/localizations/translator.h"

QString kitTranslate(const QString& key)
{
    return Translator::translate(key);
}
