/*
 * Checks the exact length, then the minimum, then the maximum, and returns the text for the first
 * limit broken. Limits that are not set are skipped, and a length equal to a bound passes: with
 * min 8, 7 fails and 8 is accepted.
 */
#include "app/forms/my_length_validator.h"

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
    // Only an absent value is skipped; an empty one has length 0 and fails a minimum of 1.
    if (!value)
        return std::nullopt;
    const qsizetype length = value->size();
    if (exact && length != *exact)
        return (shortMessages ? QStringLiteral("Need ") : QStringLiteral("Need exact ")) + QString::number(*exact)
               + QStringLiteral(" characters");
    if (min && length < *min)
        return (shortMessages ? QStringLiteral("Need ") : QStringLiteral("Longer than ")) + QString::number(*min)
               + QStringLiteral(" characters");
    if (max && length > *max)
        return (shortMessages ? QStringLiteral("Only ") : QStringLiteral("Lesser than ")) + QString::number(*max)
               + QStringLiteral(" characters");
    return std::nullopt;
}
