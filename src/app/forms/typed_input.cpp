/*
 * Turns typed text into an exact number or a fault that says why not. Both readers trim the text,
 * settle the empty case and let ExactDecimal parse the rest; when that fails, isPlainNumber tells
 * digits too long to hold from text that is no number. The first check that fails sets the fault
 * and leaves `value` unset.
 */
#include "app/forms/typed_input.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"

#include <QRegularExpression>

namespace {

// Digits with at most one sign and one point: a number, whatever its size.
bool isPlainNumber(const QString& text)
{
    // Every part of the pattern is optional, so "-" or "." alone matches too; the digit test below
    // rules those out.
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?[0-9]*[.,]?[0-9]*$)"));
    return plain.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

TypedInput::Reading<ExactDecimal> TypedInput::decimal(QStringView text, DecimalRule rule)
{
    Reading<ExactDecimal> r;
    const QString t = text.trimmed().toString();
    if (t.isEmpty()) {
        // An optional empty field gives neither a fault nor a value, so callers must check `value`
        // as well as refused().
        r.fault = rule.required ? Fault::empty : Fault::none;
        return r;
    }
    const std::optional<ExactDecimal> q = ExactDecimal::parse(t);
    if (!q) {
        r.fault = isPlainNumber(t) ? Fault::tooLong : Fault::notNumber;
        return r;
    }
    if (q->isNegative() && !rule.negativeAllowed) {
        r.fault = Fault::negative;
        return r;
    }
    if (q->isZero() && !rule.zeroAllowed) {
        r.fault = Fault::zero;
        return r;
    }
    r.value = *q;
    return r;
}

TypedInput::Reading<qint64> TypedInput::whole(QStringView text, WholeRule rule)
{
    Reading<qint64> r;
    const QString t = text.trimmed().toString();
    if (t.isEmpty()) {
        r.fault = rule.required ? Fault::empty : Fault::none;
        return r;
    }
    const QString max = QString::number(rule.max);
    const std::optional<ExactDecimal> q = ExactDecimal::parse(t);
    if (!q) {
        if (!isPlainNumber(t)) {
            r.fault = Fault::notWhole;
        } else if (t.startsWith(QLatin1Char('-'))) {
            // The digits could not be read, but the sign alone settles which bound is broken.
            r.fault = Fault::negative;
        } else {
            // Too many digits to read: far above any maximum.
            r.fault = Fault::tooLarge;
            r.limit = max;
        }
        return r;
    }
    // The order picks the reason: "-1.5" is refused as negative, "1.5" as not whole.
    if (q->isNegative()) {
        r.fault = Fault::negative;
    } else if (q->scale() > 0) {
        r.fault = Fault::notWhole;
    } else if (q->isZero() && !rule.zeroAllowed) {
        r.fault = Fault::zero;
    } else if (*q > ExactDecimal::fromInt(rule.max)) {
        r.fault = Fault::tooLarge;
        r.limit = max;
    } else {
        // The number is now whole and between 0 and rule.max, itself a qint64, so the conversion
        // cannot overflow.
        r.value = q->toString().toLongLong();
    }
    return r;
}

QString TypedInput::reason(Fault fault, const QString& limit)
{
    switch (fault) {
    case Fault::none:
        return QString();
    case Fault::empty:
        return Translator::translate(TR_KEY("input_required"));
    case Fault::notNumber:
        return Translator::translate(TR_KEY("input_not_number"));
    case Fault::tooLong:
        return Translator::translate(TR_KEY("input_too_long"));
    case Fault::negative:
        return Translator::translate(TR_KEY("input_negative"));
    case Fault::zero:
        return Translator::translate(TR_KEY("input_zero"));
    case Fault::notWhole:
        return Translator::translate(TR_KEY("input_not_whole"));
    case Fault::tooLarge:
        return Translator::translate(TR_KEY("input_too_large"), {{QStringLiteral("max"), limit}});
    }
    // Reached only by a value outside the enumerators, as the switch names each of them.
    return QString();
}
