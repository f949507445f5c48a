/*
 * Checks the form of the address before its domain, so a malformed one gets the general message.
 * The text is translated on each call, and an empty value passes.
 */
#include "app/forms/my_russian_email_validator.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/my_string_utils.h"

std::optional<QString> MyRussianEmailValidator::validate(const std::optional<QString> &value) const
{
    if (!value || value->isEmpty())
        return std::nullopt;
    if (!MyStringUtils::isEmail(*value))
        return Translator::translate(TR_KEY("invalid_email"));
    if (!MyStringUtils::isRussianDomainEmail(*value))
        return Translator::translate(TR_KEY("invalid_ru_email"));
    return std::nullopt;
}
