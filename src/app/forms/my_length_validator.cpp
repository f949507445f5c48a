#include "app/forms/my_length_validator.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

MyLengthValidator::MyLengthValidator(std::optional<int> exact, std::optional<int> min, std::optional<int> max,
                                     bool shortMessages)
    : exact(exact)
    , min(min)
    , max(max)
    , shortMessages(shortMessages)
{
}

std::optional<QString> MyLengthValidator::validate(const std::optional<QString> &value) const
{
    if (!value)
        return std::nullopt;
    const qsizetype length = value->size();
    const auto text = [](const QString &key, int count) {
        return Translator::translate(key, {{QStringLiteral("count"), QString::number(count)}});
    };
    if (exact && length != *exact)
        return text(shortMessages ? TR_KEY("form_length_need") : TR_KEY("form_length_need_exact"), *exact);
    if (min && length < *min)
        return text(shortMessages ? TR_KEY("form_length_need") : TR_KEY("form_length_longer"), *min);
    if (max && length > *max)
        return text(shortMessages ? TR_KEY("form_length_only") : TR_KEY("form_length_lesser"), *max);
    return std::nullopt;
}
