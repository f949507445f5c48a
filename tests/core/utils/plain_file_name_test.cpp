/*
 * Runs plainFileName over a table of names and expects the last path component, split at either
 * kind of slash, without control characters, colons, leading blanks or trailing dots and blanks.
 * An empty result means that no usable name was left.
 */
#include "core/utils/plain_file_name.h"

#include <gtest/gtest.h>

TEST(PlainFileName, KeepsOnlyAPlainName) {
    // The literal with \x01 is split in two because a hex escape would otherwise swallow the "b"
    // after it as a further digit.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"report.xlsx", "report.xlsx"},
        {"../../x", "x"},
        {"..\\..\\Windows\\evil.dll", "evil.dll"},
        {"/etc/passwd", "passwd"},
        {"C:report.txt", "Creport.txt"},
        {"a\x01" "b\tc.txt", "abc.txt"},
        {"name.txt. . ", "name.txt"},
        {"  .hidden", ".hidden"},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"", ""},
        {"отчёт.json", "отчёт.json"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
