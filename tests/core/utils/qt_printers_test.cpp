// How the failures of every test program print Qt's texts.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// PrintToString is what gtest uses to show values in a failed expectation, so checking its result
// checks the failure messages themselves.
TEST(QtPrinters, TextsPrintAsTextInQuotes)
{
    using ::testing::PrintToString;
    struct Case {
        std::string shown;
        std::string expected;
    };
    // A null string prints as empty quotes. Text escapes quotes, backslashes and line breaks but
    // keeps Cyrillic readable, while a byte array shows unprintable bytes as hex. The explicit
    // length 4 covers "ok" and the two bytes after it.
    const Case cases[] = {
        {PrintToString(QStringLiteral("Склады | Site A")), "\"Склады | Site A\""},
        {PrintToString(QString()), "\"\""},
        {PrintToString(QStringLiteral("say \"hi\"\n\tback\\slash")), "\"say \\\"hi\\\"\\n\\tback\\\\slash\""},
        {PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("б")}), "{ \"a\", \"б\" }"},
        {PrintToString(QByteArray("ok\x01\xff", 4)), "\"ok\\x01\\xFF\""},
        {PrintToString(QList<QByteArray>{"x"}), "{ \"x\" }"},
        {PrintToString(QChar(u'ж')), "'ж' (U+0436)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected);
}
