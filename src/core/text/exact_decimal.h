#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

// An exact decimal number: a signed 64-bit integer scaled by a power of
// ten (0 to 18 digits after the point). Quantities and balances are kept
// in this form, so sums are exact (0.1 + 0.2 is 0.3) and an arithmetic
// overflow is reported instead of wrapping.
//
// The value is kept normalised: no trailing zero digits after the point,
// and zero has scale 0, so equal numbers have equal representations.
class ExactDecimal {
public:
    static constexpr int kMaxScale = 18;

    ExactDecimal() = default;
    static ExactDecimal fromInt(std::int64_t value);

    // Reads "12", "-3.50", "+0,25", " 7 " (surrounding white space is
    // ignored; "," and "." both separate the fraction). Refuses an empty
    // text, anything that is not a plain decimal number (letters, exponents,
    // two separators, a lone sign or separator) and numbers that do not fit:
    // more than 18 significant fraction digits or an integer part beyond the
    // 64-bit range.
    static std::optional<ExactDecimal> parse(QStringView text);

    // The canonical text: "-" for negatives, no leading zeros, "." before
    // the fraction, no trailing zeros and no trailing ".". Zero is "0".
    QString toString() const;

    // Arithmetic with overflow checks: none when the exact result does not fit.
    std::optional<ExactDecimal> add(const ExactDecimal& other) const;
    std::optional<ExactDecimal> sub(const ExactDecimal& other) const;
    std::optional<ExactDecimal> negated() const;
    // The product; digits beyond 18 after the point are rounded half away
    // from zero. None when the result does not fit.
    std::optional<ExactDecimal> mul(const ExactDecimal& other) const;
    // Written with exactly `decimals` digits after the point (0 to 18),
    // rounded half away from zero: 2.345 with 2 decimals is "2.35", 24 is
    // "24.00". None when the rounded value does not fit.
    std::optional<QString> toFixed(int decimals) const;

    bool isZero() const { return _units == 0; }
    bool isNegative() const { return _units < 0; }
    int scale() const { return _scale; }

    std::strong_ordering operator<=>(const ExactDecimal& other) const;
    bool operator==(const ExactDecimal& other) const = default;

private:
    ExactDecimal(std::int64_t units, int scale);
    void normalise();

    std::int64_t _units = 0; // value = _units / 10^_scale
    int _scale = 0;
};

// A decimal number typed by a user, as it is sent to the service: blanks
// around it dropped, "," or "." read as the decimal point and written as
// ".", the typed fraction digits kept, no sign or leading zeros ("2490,50"
// gives "2490.50", "+1,5" gives "1.5", "007" gives "7"). None when the text
// is not a plain decimal number (as ExactDecimal::parse reads it: no
// exponent, no "0x") or lies outside the range asked for.
enum class TypedDecimalRange { notNegative, positive };
std::optional<QString> typedDecimal(QStringView text, TypedDecimalRange range);

// The display form of a quantity text from the service: "10.500" gives
// "10.5", "3" gives "3", "0.250" gives "0.25". A number too large for the
// exact type but readable as a floating-point number is written in its
// shortest form ("1e21" gives "1e+21"). A text that is not a number (an
// empty text, "1,5", "abc") is returned unchanged.
QString formatDecimal(const QString& text);
