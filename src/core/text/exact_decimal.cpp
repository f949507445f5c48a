/*
 * Turns decimal text into a 64-bit integer with a power-of-ten scale, calculates with it and
 * writes it back as text. Text enters through parse, and results leave parse and the arithmetic
 * through the private constructor, which reduces them to one canonical form. Sums align both
 * operands to a common scale in 64 bits, while products, fixed-digit output and comparison widen
 * to 128 bits and check the range afterwards. The two free functions at the end build on this for
 * text typed by a user and for quantities to be shown. Failure is reported as an empty optional,
 * except in the display function, which hands the text back.
 */
#include "core/text/exact_decimal.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// 10^18 is the largest power of ten a signed 64-bit integer holds, so a larger kMaxScale would
// overflow here and fail to compile.
constexpr std::array<std::int64_t, ExactDecimal::kMaxScale + 1> kPowersOfTen = [] {
    std::array<std::int64_t, ExactDecimal::kMaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Multiplies by 10^k, false on overflow.
bool scaleUp(std::int64_t& units, int k)
{
    if (k < 0 || k > ExactDecimal::kMaxScale)
        return false;
    std::int64_t out = 0;
    // The product goes to a local first, because the builtin stores a wrapped value on overflow
    // and `units` must stay as it was.
    if (__builtin_mul_overflow(units, kPowersOfTen[k], &out))
        return false;
    units = out;
    return true;
}

__extension__ typedef __int128 Int128;

} // namespace

ExactDecimal::ExactDecimal(std::int64_t units, int scale)
    : _units(units)
    , _scale(scale)
{
    normalise();
}

ExactDecimal ExactDecimal::fromInt(std::int64_t value)
{
    return ExactDecimal(value, 0);
}

// The defaulted operator== compares units and scale field by field, so it relies on this step:
// 2.50 arrives as 250 with scale 2 and becomes 25 with scale 1. Zeros before the point stay, since
// the loop ends at scale 0.
void ExactDecimal::normalise()
{
    while (_scale > 0 && _units % 10 == 0) {
        _units /= 10;
        --_scale;
    }
    if (_units == 0)
        _scale = 0;
}

std::optional<ExactDecimal> ExactDecimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    // Accumulate as a negative number, so the most negative value fits too.
    std::int64_t acc = 0;
    int scale = 0;
    int digits = 0;
    bool separator = false;
    int pendingZeros = 0; // fraction zeros not yet taken into `acc`
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (separator)
                return std::nullopt;
            separator = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        ++digits;
        const int d = c.unicode() - '0';
        if (separator) {
            // Trailing fraction zeros do not count against the scale.
            if (d == 0) {
                ++pendingZeros;
                continue;
            }
            // For "1.005" two zeros are pending when the 5 arrives, so the scale becomes 3; `acc`
            // goes from -1 to -100 and then to -1005. Zeros that no other digit follows never
            // reach this check.
            if (scale + pendingZeros + 1 > kMaxScale)
                return std::nullopt;
            if (!scaleUp(acc, pendingZeros))
                return std::nullopt;
            scale += pendingZeros;
            pendingZeros = 0;
            ++scale;
        }
        if (__builtin_mul_overflow(acc, std::int64_t(10), &acc) || __builtin_sub_overflow(acc, std::int64_t(d), &acc))
            return std::nullopt;
    }
    // Refuses a lone sign or separator, while ".5" and "5." pass with one digit each.
    if (digits == 0)
        return std::nullopt;
    if (!negative) {
        // 9223372036854775808 without a minus ends up here: it was accumulated as the minimum,
        // which has no positive counterpart.
        if (acc == std::numeric_limits<std::int64_t>::min())
            return std::nullopt;
        acc = -acc;
    }
    return ExactDecimal(acc, scale);
}

QString ExactDecimal::toString() const
{
    // Work on the magnitude as unsigned, so the most negative value prints.
    const bool negative = _units < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(_units) : std::uint64_t(_units);
    QString digits = QString::number(magnitude);
    if (_scale > 0) {
        // Guarantees a digit before the point: 5 with scale 3 is padded to "0005" and becomes
        // "0.005".
        if (digits.size() <= _scale)
            digits.prepend(QString(_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - _scale, QLatin1Char('.'));
    }
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

std::optional<ExactDecimal> ExactDecimal::add(const ExactDecimal& other) const
{
    std::int64_t a = _units;
    std::int64_t b = other._units;
    // The larger scale keeps the digits of both operands: 0.1 + 0.25 becomes 10 + 25 at scale 2,
    // which is 0.35. It also keeps both scaleUp exponents from being negative.
    const int scale = std::max(_scale, other._scale);
    if (!scaleUp(a, scale - _scale) || !scaleUp(b, scale - other._scale))
        return std::nullopt;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return ExactDecimal(sum, scale);
}

std::optional<ExactDecimal> ExactDecimal::negated() const
{
    if (_units == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return ExactDecimal(-_units, _scale);
}

// Subtracts directly instead of adding negated(), which refuses the minimum: -1 minus the minimum
// is exactly the maximum and fits.
std::optional<ExactDecimal> ExactDecimal::sub(const ExactDecimal& other) const
{
    std::int64_t a = _units;
    std::int64_t b = other._units;
    const int scale = std::max(_scale, other._scale);
    if (!scaleUp(a, scale - _scale) || !scaleUp(b, scale - other._scale))
        return std::nullopt;
    std::int64_t diff = 0;
    if (__builtin_sub_overflow(a, b, &diff))
        return std::nullopt;
    return ExactDecimal(diff, scale);
}

namespace {

// Divides by 10^k rounding half away from zero.
Int128 roundDivPow10(Int128 v, int k)
{
    Int128 d = 1;
    for (int i = 0; i < k; ++i)
        d *= 10;
    // Rounding works on the magnitude, so both signs behave alike: -25 with k = 1 gives quotient 2
    // and remainder 5, is rounded to 3 and returned as -3. With k = 0 the remainder is 0 and the
    // value is unchanged.
    const bool negative = v < 0;
    Int128 m = negative ? -v : v;
    Int128 q = m / d;
    if ((m % d) * 2 >= d)
        ++q;
    return negative ? -q : q;
}

bool fitsInt64(Int128 v)
{
    return v >= Int128(std::numeric_limits<std::int64_t>::min()) && v <= Int128(std::numeric_limits<std::int64_t>::max());
}

} // namespace

std::optional<ExactDecimal> ExactDecimal::mul(const ExactDecimal& other) const
{
    // |units| < 2^63 each, so the product fits in 127 bits.
    Int128 product = Int128(_units) * Int128(other._units);
    // The scales add up as the units multiply: 1.5 * 0.25 is 15 * 25 = 375 with scale 3, or 0.375.
    int scale = _scale + other._scale;
    while (scale > kMaxScale) {
        product = roundDivPow10(product, 1);
        --scale;
    }
    // Drop zero digits that would only make the number too wide.
    while (!fitsInt64(product) && scale > 0 && product % 10 == 0) {
        // 0.5 * 4000000000000000000 gives 2 * 10^19 with scale 1, too wide for 64 bits; without
        // its last zero it is 2 * 10^18 with scale 0 and fits.
        product /= 10;
        --scale;
    }
    if (!fitsInt64(product))
        return std::nullopt;
    return ExactDecimal(std::int64_t(product), scale);
}

std::optional<QString> ExactDecimal::toFixed(int decimals) const
{
    if (decimals < 0 || decimals > kMaxScale)
        return std::nullopt;
    Int128 v = _units;
    if (_scale > decimals) {
        v = roundDivPow10(v, _scale - decimals);
    } else {
        // At most 18 steps from a 64-bit value stay below 10^37, well within 128 bits, so one
        // range check after the loop is enough.
        for (int i = _scale; i < decimals; ++i)
            v *= 10;
    }
    if (!fitsInt64(v))
        return std::nullopt;
    // The sign is read after rounding, so -0.001 with 2 decimals is "0.00" without a minus.
    const bool negative = v < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
    QString digits = QString::number(magnitude);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    if (negative && magnitude != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

std::strong_ordering ExactDecimal::operator<=>(const ExactDecimal& other) const
{
    if (_scale == other._scale)
        return _units <=> other._units;
    // Compare exactly in 128 bits: both values scaled to the larger scale.
    const int scale = std::max(_scale, other._scale);
    // The factor is at most 10^18, so neither product can overflow: 1.5 against 1.25 is compared
    // as 150 against 125.
    const Int128 a = Int128(_units) * kPowersOfTen[scale - _scale];
    const Int128 b = Int128(other._units) * kPowersOfTen[scale - other._scale];
    return a < b ? std::strong_ordering::less : (a > b ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::optional<QString> typedDecimal(QStringView text, TypedDecimalRange range)
{
    const std::optional<ExactDecimal> value = ExactDecimal::parse(text);
    // The sign is judged on the parsed value, so "-0" counts as zero and passes when zero is
    // allowed.
    if (!value || value->isNegative() || (range == TypedDecimalRange::positive && value->isZero()))
        return std::nullopt;
    // Blanks must go before the digits are counted, or trailing ones would count as decimals. In
    // "2490,50" the comma is at index 4 of 7 characters, which leaves 2.
    const QStringView t = text.trimmed();
    qsizetype point = t.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = t.indexOf(QLatin1Char(','));
    const qsizetype typedDecimals = point < 0 ? 0 : t.size() - point - 1;
    // parse lets more than 18 typed decimals through only when the excess is zeros, so the cap
    // loses no value, and toFixed would refuse a larger count.
    return value->toFixed(int(std::min<qsizetype>(typedDecimals, ExactDecimal::kMaxScale)));
}

QString formatDecimal(const QString& text)
{
    // The service writes "." only: a comma marks a text that is not its number.
    if (text.contains(QLatin1Char(',')))
        return text;
    if (const auto exact = ExactDecimal::parse(text))
        return exact->toString();
    // Exponent forms and magnitudes beyond the exact range.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return text;
    QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Zeros may be cut only from a plain fraction: cutting "1.5e+20" would leave "1.5e+2".
    if (shortest.contains(QLatin1Char('.')) && !shortest.contains(QLatin1Char('e'))) {
        while (shortest.endsWith(QLatin1Char('0')))
            shortest.chop(1);
        if (shortest.endsWith(QLatin1Char('.')))
            shortest.chop(1);
    }
    return shortest;
}
