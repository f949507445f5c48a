/*
 * Compares the trimmed length with both bounds, which are inclusive: with min 2, " A " counts as 1
 * and fails. An empty value is measured too, as length 0.
 */
#include "app/forms/my_name_validator.h"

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
        return QStringLiteral("Name should be at least ") + QString::number(min) + QStringLiteral(" characters long");
    if (length > max)
        return QStringLiteral("Name should be at most ") + QString::number(max) + QStringLiteral(" characters long");
    return std::nullopt;
}
