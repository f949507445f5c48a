/*
 * Checks the form fields of an organisation and answers with a message to show, or with nothing
 * when the text is accepted. Most rules accept an absent or empty text, so a mandatory field needs
 * validateRequired as well; the settlement account makes that check itself. The fixed-length
 * numbers share one helper that tests for digits and then for length, and email and phone are left
 * to the shared string and phone helpers. Messages come from the translator once its tables are
 * loaded and from the Russian wording before that. Several rules can be chained into one with
 * combine.
 */
#include "core/text/russian_org_validators.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/text/phone_utils.h"
#include "core/utils/my_string_utils.h"

#include <QRegularExpression>

#include <limits>

namespace {

bool onlyDigits(const QString &text) {
    // The loop below would accept an empty text, so it is refused here.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A 64-bit signed integer written in decimal: optional sign, then decimal
// digits only (a count such as "0x10" is not one); none outside the range.
std::optional<qint64> parseInteger(const QString &text) {
    QStringView rest(text);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'+' || rest.front() == u'-')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    // Accumulate as a negative number so that the minimum fits.
    qint64 value = 0;
    const qint64 min = std::numeric_limits<qint64>::min();
    for (const QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, so the next line cannot overflow. Division truncates toward
        // zero, which makes the bound exact: after 922337203685477580 a digit 8 still reaches the
        // minimum, while a 9 is refused.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

using Message = std::optional<QString>;

// A rule's message in the interface language; while no texts are loaded,
// the Russian wording of the rules.
QString said(const QString &key, const QString &russian, const Translator::Params &params = {}) {
    // The Russian text is used as it is, without `params`, so callers must pass it with values
    // such as the label already filled in.
    return Translator::hasTables() ? Translator::translate(key, params) : russian;
}

// Expects a present `text`, which is dereferenced unchecked; the callers return earlier for an
// absent one. The digit test comes first, so "12a" gets the digits message and not the length one.
Message digitsRule(const std::optional<QString> &text, int length, const QString &digitsMessage,
                   const QString &lengthMessage, bool emptyTrimmedPasses) {
    const QString t = text->trimmed();
    if (t.isEmpty() && emptyTrimmedPasses)
        return std::nullopt;
    if (!onlyDigits(t))
        return digitsMessage;
    if (t.size() != length)
        return lengthMessage;
    return std::nullopt;
}

} // namespace

Message RussianOrgValidators::validateRequired(const std::optional<QString> &text, const QString &label) {
    // A text of blanks only counts as empty here, unlike in the rules that test isEmpty on the raw
    // text.
    if (!text || text->trimmed().isEmpty())
        return said(TR_KEY("org_rule_required"), label + QStringLiteral(" не может быть пустым"), {{QStringLiteral("label"), label}});
    return std::nullopt;
}

Message RussianOrgValidators::validatePositiveInteger(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // A text of blanks only is trimmed to nothing, which parseInteger refuses, so it gets the
    // integer message although an empty text passes.
    const auto value = parseInteger(text->trimmed());
    if (!value)
        return said(TR_KEY("org_rule_integer"), QStringLiteral("Должно быть целым числом"));
    // Zero is accepted; only values below it are refused.
    if (*value < 0)
        return said(TR_KEY("org_rule_not_negative"), QStringLiteral("Значение не может быть отрицательным"));
    // The count travels as a 32-bit number: a larger one cannot be stored.
    if (*value > std::numeric_limits<qint32>::max())
        return said(TR_KEY("org_rule_integer_too_large"), QStringLiteral("Не больше 2 147 483 647"));
    return std::nullopt;
}

Message RussianOrgValidators::validateKpp(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // The last argument lets a text of blanks only pass as if the field were empty.
    return digitsRule(text, 9, said(TR_KEY("org_rule_kpp_digits"), QStringLiteral("КПП должен содержать только цифры")),
                      said(TR_KEY("org_rule_kpp_length"), QStringLiteral("КПП должен содержать 9 цифр")), true);
}

Message RussianOrgValidators::validateBik(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // Unlike for the KPP, blanks only are refused here, with the digits message.
    return digitsRule(text, 9, said(TR_KEY("org_rule_bik_digits"), QStringLiteral("БИК должен содержать только цифры")),
                      said(TR_KEY("org_rule_bik_length"), QStringLiteral("БИК должен содержать 9 цифр")), false);
}

Message RussianOrgValidators::validateCorrespondentAccount(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return digitsRule(text, 20,
                      said(TR_KEY("org_rule_correspondent_digits"),
                           QStringLiteral("Корреспондентский счет должен содержать только цифры")),
                      said(TR_KEY("org_rule_correspondent_length"),
                           QStringLiteral("Корреспондентский счет должен содержать 20 цифр")),
                      false);
}

Message RussianOrgValidators::validateSettlementAccount(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return said(TR_KEY("org_rule_settlement_required"), QStringLiteral("Расчетный счет не может быть пустым"));
    return digitsRule(text, 20,
                      said(TR_KEY("org_rule_settlement_digits"), QStringLiteral("Расчетный счет должен содержать только цифры")),
                      said(TR_KEY("org_rule_settlement_length"), QStringLiteral("Расчетный счет должен содержать 20 цифр")),
                      false);
}

Message RussianOrgValidators::validateEmail(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // isEmail trims the text itself, so blanks around an address are accepted, while blanks alone
    // are refused.
    if (!MyStringUtils::isEmail(*text))
        return said(TR_KEY("org_rule_email"), QStringLiteral("Неверный формат email"));
    return std::nullopt;
}

Message RussianOrgValidators::validatePhone(const std::optional<QString> &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // Only the digits are judged, so brackets, spaces and dashes in the typed number do not
    // matter.
    if (!PhoneUtils::isValid(*text))
        return said(TR_KEY("org_rule_phone"), QStringLiteral("Неверный формат телефона"));
    return std::nullopt;
}

RussianOrgValidators::Validator RussianOrgValidators::combine(QList<Validator> validators) {
    // The list is moved into the closure, so the returned validator owns its rules and can outlive
    // the caller. Later rules are not run after a message, and an empty list accepts any text.
    return [validators = std::move(validators)](const std::optional<QString> &text) -> Message {
        for (const Validator &v : validators)
            if (auto message = v(text))
                return message;
        return std::nullopt;
    };
}
