/*
 * Pins down an exact decimal number kept within a 64-bit integer and at most eighteen fraction
 * digits. Text goes through parse, which gives an empty optional for what is malformed or does not
 * fit, and arithmetic reports overflow in the same way instead of wrapping. Results are printed in
 * a shortest form or with a fixed count of decimals. Two further functions work on text: one
 * tidies numbers for display, the other prepares typed input for sending.
 */
#include "core/text/exact_decimal.h"

#include <gtest/gtest.h>

namespace {

// Parses and prints in one go; the marker turns a refusal into a readable mismatch instead of a
// read of an empty optional.
QString canon(const char* text)
{
    const auto d = ExactDecimal::parse(QString::fromUtf8(text));
    return d ? d->toString() : QStringLiteral("<none>");
}

// Meant for texts known to parse: value() throws on a refused one, which fails the test.
ExactDecimal dec(const char* text)
{
    return ExactDecimal::parse(QString::fromUtf8(text)).value();
}

TEST(ExactDecimalTest, ParsesPlainDecimalsWithEitherSeparator)
{
    // The printed form drops outer spaces, a plus, leading zeros and trailing fraction zeros,
    // writes a point for a comma, and gives zero no sign.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"},
        {"-3.50", "-3.5"},
        {"+0,25", "0.25"},
        {" 7 ", "7"},
        {"007.100", "7.1"},
        {"-0", "0"},
        {"-0.000", "0"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1.0001", "1.0001"},
        {"0.000000000000000001", "0.000000000000000001"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1.50000000000000000000000", "1.5"}, // trailing zeros beyond the scale limit are harmless
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(canon(in), QString::fromUtf8(out)) << in;
}

TEST(ExactDecimalTest, RefusesWhatIsNotANumberOrDoesNotFit)
{
    // The last entry has twelve digits before the point and eight after it, so its scaled integer
    // would be 12345678901212345678, above the limit of 9223372036854775807.
    const char* bad[] = {"", "  ", "abc", "1a", "1.2.3", "1,2.3", "-", "+", ".", ",", "1e5", "1 000", "--1",
                         "0x10", "nan", "inf",
                         "9223372036854775808",   // one past the 64-bit range
                         "0.0000000000000000001", // nineteen fraction digits
                         "123456789012.12345678"}; // fits the digits, not the scaled range
    for (const char* in : bad)
        EXPECT_FALSE(ExactDecimal::parse(QString::fromUtf8(in)).has_value()) << in;
}

TEST(ExactDecimalTest, SumsAreExactAndOverflowIsReported)
{
    // Operands are brought to the same scale first: 10 - 10.25 is 1000 - 1025 = -25 at two
    // decimals, so -0.25. In the aligning case below, 922337203685477581 times ten is
    // 9223372036854775810, three past the limit.
    EXPECT_EQ(dec("0.1").add(dec("0.2"))->toString(), "0.3");
    EXPECT_EQ(dec("1.5").add(dec("2"))->toString(), "3.5");
    EXPECT_EQ(dec("10").sub(dec("10.25"))->toString(), "-0.25");
    EXPECT_EQ(dec("0.7").sub(dec("0.7"))->toString(), "0");
    EXPECT_FALSE(dec("9223372036854775807").add(dec("1")).has_value());
    EXPECT_FALSE(dec("-9223372036854775808").sub(dec("1")).has_value());
    // The lowest 64-bit value has no positive counterpart in the range.
    EXPECT_FALSE(dec("-9223372036854775808").negated().has_value());
    // Aligning the scales overflows although each number fits.
    EXPECT_FALSE(dec("922337203685477581").add(dec("0.1")).has_value());
    EXPECT_EQ(dec("2.5").negated()->toString(), "-2.5");
}

TEST(ExactDecimalTest, ComparesAcrossScales)
{
    EXPECT_TRUE(dec("1.50") == dec("1.5"));
    // The raw digits would mislead here: 105 is more than 15, but at two decimals it is 105
    // against 150.
    EXPECT_TRUE(dec("1.05") < dec("1.5"));
    EXPECT_TRUE(dec("-2") < dec("-1.999999999999999999"));
    // Bringing the left number to eighteen decimals would leave the 64-bit range, yet a comparison
    // must still answer, unlike a sum, which may report overflow.
    EXPECT_TRUE(dec("9223372036854775807") > dec("0.000000000000000001"));
    EXPECT_TRUE(dec("0") == ExactDecimal());
    EXPECT_TRUE(dec("-0.5").isNegative());
}

TEST(ExactDecimalTest, DisplayFormOfServiceTexts)
{
    // Plain decimals lose their trailing zeros and exponent forms are rewritten, 1.25e2 as 125.
    // Other text comes back as it was, including "1,5", although parse accepts a comma.
    const std::pair<const char*, const char*> cases[] = {
        {"10.500", "10.5"}, {"3", "3"},       {"100", "100"},   {"0.250", "0.25"}, {"5.0", "5"},
        {"1e21", "1e+21"},  {"1,5", "1,5"},   {"", ""},         {"abc", "abc"},    {"-0.0", "0"},
        {"1.25e2", "125"},  {"1e-7", "1e-07"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(formatDecimal(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace

namespace {

TEST(ExactDecimalTest, ProductsAndFixedDecimals)
{
    // toFixed pads with zeros and rounds halves away from zero: 2.345 gives 2.35 and -2.345 gives
    // -2.35, while 7.5 x 0.5 = 3.75 gives 4.
    const struct {
        const char* a;
        const char* b;
        int decimals;
        const char* fixed;
    } cases[] = {
        {"2", "12", 2, "24.00"},        {"0.1", "0.2", 3, "0.020"}, {"2.345", "1", 2, "2.35"},
        {"-2.345", "1", 2, "-2.35"},    {"1.5", "0", 0, "0"},       {"3", "1", 3, "3.000"},
        {"0.0049", "1", 2, "0.00"},     {"7.5", "0.5", 0, "4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.a).mul(dec(c.b))->toFixed(c.decimals).value_or("<none>"), QString::fromLatin1(c.fixed))
            << c.a << " x " << c.b;
    EXPECT_FALSE(dec("9223372036854775807").mul(dec("2")).has_value());
    // Fraction digits add up in a product: nine and nine make eighteen, just within the limit.
    EXPECT_EQ(dec("0.000000001").mul(dec("0.000000001"))->toString(), "0.000000000000000001");
    // One decimal more would need the integer 92233720368547758070, so the result is empty even
    // though the number itself fits.
    EXPECT_FALSE(dec("9223372036854775807").toFixed(1).has_value());
}

} // namespace

TEST(ExactDecimalTest, TypedDecimalsAreSentWithAPointAndTheirDigits)
{
    using R = TypedDecimalRange;
    // Unlike toString, the typed fraction digits are kept, so "2490,50" stays 2490.50; only zeros
    // past the eighteenth decimal are cut. Zero passes for notNegative but not for positive.
    const struct {
        const char* typed;
        R range;
        const char* sent; // empty: refused
    } cases[] = {
        {"2490,50", R::notNegative, "2490.50"}, {" 1,5 ", R::positive, "1.5"},  {"+007", R::positive, "7"},
        {".5", R::positive, "0.5"},             {"5.", R::positive, "5"},       {"0", R::notNegative, "0"},
        {"0,00", R::positive, ""},              {"-5", R::notNegative, ""},    {"-0,5", R::positive, ""},
        {"0x10", R::positive, ""},              {"1e3", R::positive, ""},      {"1,2,3", R::notNegative, ""},
        {"", R::notNegative, ""},               {"abc", R::notNegative, ""},
        {"1.0000000000000000000000", R::positive, "1.000000000000000000"},
    };
    // A null QString compares equal to an empty one, so a refusal matches the empty text in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(typedDecimal(QString::fromLatin1(c.typed), c.range).value_or(QString()), QString::fromLatin1(c.sent))
            << c.typed;
}
