// What counts as an e-mail address, and as a Russian one.

#include "core/utils/my_string_utils.h"

#include <gtest/gtest.h>

namespace {

// The arguments come in the opposite order to QString's fill constructor, which takes the count
// first.
QString repeat(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

TEST(MyStringUtils, NormalisesBeforeTesting)
{
    // Normalising trims blanks at both ends, the tab included, and lowers the case.
    EXPECT_EQ(MyStringUtils::normalizeEmail(QStringLiteral("  Ann@Example.COM \t")), QStringLiteral("ann@example.com"));
    // The raw text is passed on purpose: isEmail has to cope with outer blanks and capitals
    // itself, without the caller normalising first.
    EXPECT_TRUE(MyStringUtils::isEmail(QStringLiteral("  Ann@Example.COM ")));
}

TEST(MyStringUtils, AddressShapes)
{
    // 64 characters for the part before the @ and 63 for a domain label are the longest accepted
    // lengths. The table tries both at the limit and again with one character more.
    const QString local64 = repeat(QLatin1Char('a'), 64);
    const QString label63 = repeat(QLatin1Char('b'), 63);
    // 254 characters in all: 64 + "@" + 63 + "." + 63 + "." + 61 + ".ru".
    const QString long254 = local64 + QLatin1Char('@') + label63 + QLatin1Char('.') + label63 + QLatin1Char('.')
                            + repeat(QLatin1Char('c'), 58) + QStringLiteral(".ru");
    // Guards the first two rows below. 64 + 1 + 63 + 1 + 63 + 1 + 58 + 3 makes 254, so adding one
    // "u" gives 255, which must be refused for its total length. With another base length the pair
    // would no longer stand on either side of the limit.
    ASSERT_EQ(long254.size(), 254);

    // Some rows fix how lenient the test is. The numbers of a bracketed address are not
    // range-checked (999 passes), dots before the @ may lead, trail or repeat, and a blank there
    // is accepted when the part is quoted. The domain is stricter: empty labels, labels with a
    // hyphen at either end and a single label without a dot are refused.
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {long254, true},
        {long254 + QLatin1Char('u'), false},
        {local64 + QStringLiteral("@x.ru"), true},
        {local64 + QStringLiteral("a@x.ru"), false},
        {QStringLiteral("a@") + label63 + QStringLiteral(".ru"), true},
        {QStringLiteral("a@") + label63 + QStringLiteral("b.ru"), false},
        {QStringLiteral("a@localhost"), false},
        {QStringLiteral("a@[192.168.0.999]"), true},
        {QStringLiteral("a@-host.ru"), false},
        {QStringLiteral("a@host-.ru"), false},
        {QStringLiteral("a@пример.рф"), true},
        {QStringLiteral("\"john smith\"@x.ru"), true},
        {QStringLiteral("john smith@x.ru"), false},
        {QStringLiteral(".a..b.@x.ru"), true},
        {QStringLiteral("a@x..ru"), false},
        {QStringLiteral("@x.ru"), false},
        {QStringLiteral("a@"), false},
        {QString(), false},
        // A line break inside the address is no character of a domain, wherever it stands in a label.
        {QStringLiteral("a@b\n.ru"), false},
        {QStringLiteral("a@b.ru\n.ru"), false},
        {QStringLiteral("a@\nb.ru"), false},
        {QStringLiteral("a@b\r\n.ru"), false},
        {QStringLiteral("a@[1.2.3.4]\n.ru"), false},
        {QStringLiteral("a@b.ru\n"), true}, // trailing blanks, a line break among them, are trimmed first
    };
    for (const auto &c : cases)
        EXPECT_EQ(MyStringUtils::isEmail(c.address), c.valid) << c.address.toStdString();
}

TEST(MyStringUtils, RussianZones)
{
    EXPECT_TRUE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@mail.ru")));
    // The zone is matched whatever its case, for Cyrillic letters too.
    EXPECT_TRUE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@сайт.РФ")));
    EXPECT_TRUE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@x.su")));
    EXPECT_TRUE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@x.xn--80adxhks")));
    // A Cyrillic zone is not enough by itself: .рф counts, .москва written this way does not.
    EXPECT_FALSE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@x.москва")));
    EXPECT_FALSE(MyStringUtils::isRussianDomainEmail(QStringLiteral("a@x.com")));
    // The text ends in .ru but is no address, so looking at the ending alone would give the wrong
    // answer.
    EXPECT_FALSE(MyStringUtils::isRussianDomainEmail(QStringLiteral("not an address.ru")));
}
