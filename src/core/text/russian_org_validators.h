#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Field rules for the requisites of Russian organisations. A validator takes
// the text (none for an absent value) and answers a fixed Russian message,
// or none when the text passes.
class RussianOrgValidators {
public:
    using Validator = std::function<std::optional<QString>(const std::optional<QString> &)>;

    static std::optional<QString> validateRequired(const std::optional<QString> &text, const QString &label);
    static std::optional<QString> validatePositiveInteger(const std::optional<QString> &text);
    static std::optional<QString> validateKpp(const std::optional<QString> &text);
    static std::optional<QString> validateBik(const std::optional<QString> &text);
    static std::optional<QString> validateCorrespondentAccount(const std::optional<QString> &text);
    static std::optional<QString> validateSettlementAccount(const std::optional<QString> &text);
    static std::optional<QString> validateEmail(const std::optional<QString> &text);
    static std::optional<QString> validatePhone(const std::optional<QString> &text);

    // Runs the validators in order on the same text; the first message wins.
    static Validator combine(QList<Validator> validators);
};
