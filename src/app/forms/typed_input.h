#pragma once

#include "core/text/exact_decimal.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <limits>
#include <optional>

// How a form reads the number typed or pasted into a field: the whole text,
// or nothing. What the field cannot read as the number it asks for is
// refused with the reason (shown beside the field) and never cut or bent
// into another value; the form then sends nothing.
//
// Numbers: the blanks around the text are ignored; "," or "." is the
// decimal point, once; a leading "+" is allowed. Anything else is refused:
// letters, an exponent ("1e3"), a second point ("250,7,5"), blanks or
// other marks between the digits ("1 000,5"), a sign where negatives are
// not asked for ("-100").
class TypedInput
{
public:
    enum class Fault {
        none,
        // Nothing typed where a value is required.
        empty,
        notNumber,
        // A plain number with more digits than can be kept exactly.
        tooLong,
        negative,
        zero,
        // A fraction where a whole number is asked for.
        notWhole,
        // Above the largest value the field takes (`limit`).
        tooLarge,
    };

    template <typename T>
    struct Reading
    {
        // The value read; none when refused, or when the field is empty and
        // may be.
        std::optional<T> value{};
        Fault fault = Fault::none;
        // The bound a refusal names, as the user writes it.
        QString limit{};

        bool refused() const { return fault != Fault::none; }
        // Why the text is refused, in the interface language; empty when it
        // is not.
        QString reason() const { return TypedInput::reason(fault, limit); }
    };

    struct DecimalRule
    {
        bool required = true;
        bool negativeAllowed = false;
        bool zeroAllowed = true;
    };
    static Reading<ExactDecimal> decimal(QStringView text, DecimalRule rule);

    // A whole number from 0 (from 1 without `zeroAllowed`) to `max`; "5.0"
    // reads as 5, and a text that is no number is refused as not whole.
    struct WholeRule
    {
        bool required = false;
        bool zeroAllowed = true;
        qint64 max = std::numeric_limits<int>::max();
    };
    static Reading<qint64> whole(QStringView text, WholeRule rule);

    // Why a text is refused, in the interface language; empty for none.
    static QString reason(Fault fault, const QString& limit = QString());
};
