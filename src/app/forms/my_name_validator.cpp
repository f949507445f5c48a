#include "app/forms/my_name_validator.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

MyNameValidator::MyNameValidator(int min, int max)
    : min(min)
    , max(max)
{
}

std::optional<QString> MyNameValidator::validate(const std::optional<QString> &value) const
{
    if (!value)
        return std::nullopt;
    const qsizetype length = value->trimmed().size();
    if (length < min)
        return Translator::translate(TR_KEY("form_name_too_short"), {{QStringLiteral("count"), QString::number(min)}});
    if (length > max)
        return Translator::translate(TR_KEY("form_name_too_long"), {{QStringLiteral("count"), QString::number(max)}});
    return std::nullopt;
}
