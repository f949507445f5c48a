#include "core/markdown/format_markdown.h"

#include "markdown_test_text.h"

#include <gtest/gtest.h>

namespace {

struct ActionCase
{
    const char* name;
    MarkdownType type;
    const char* text;
    int start;
    int end;
    MarkdownActionArgs args;
    const char* expected;
    int cursor;
};

} // namespace

// Every action of the toolbar over a text and a selection: the new text and
// where the cursor lands.
TEST(FormatMarkdown, ActionsOverTextsAndSelections)
{
    auto withLink = [](const char* text, std::optional<QString> link) {
        MarkdownActionArgs a;
        a.selectedText = q(text);
        a.link = std::move(link);
        return a;
    };
    auto withHeading = [](int level) {
        MarkdownActionArgs a;
        a.titleSize = level;
        return a;
    };
    auto withTable = [](int rows, int cols, const char* selected) {
        MarkdownActionArgs a;
        a.tableRows = rows;
        a.tableCols = cols;
        a.selectedText = q(selected);
        return a;
    };
    auto withColor = [](const char* c) {
        MarkdownActionArgs a;
        a.colorHex = q(c);
        return a;
    };
    auto withSize = [](double size) {
        MarkdownActionArgs a;
        a.fontSize = size;
        return a;
    };
    const ActionCase cases[] = {
        {"bold empty", MarkdownType::bold, "hello world", 5, 5, {}, "hello**** world", 7},
        {"bold tail", MarkdownType::bold, "hello world", 6, 11, {}, "hello **world**", 15},
        {"bold reversed", MarkdownType::bold, "hello world", 11, 6, {}, "hello **world**", 15},
        {"italic empty", MarkdownType::italic, "ab", 1, 1, {}, "a__b", 2},
        {"strike", MarkdownType::strikethrough, "ab", 0, 2, {}, "~~ab~~", 6},
        {"link", MarkdownType::link, "see x", 4, 5, withLink("site", q("https://e.com")), "see [site](https://e.com)", 25},
        {"link empty url", MarkdownType::link, "", 0, 0, withLink("t", q("")), "[t]()", 5},
        {"link no url", MarkdownType::link, "", 0, 0, withLink("t", std::nullopt), "[t](t)", 6},
        {"heading 3", MarkdownType::heading, "a Title", 2, 7, withHeading(3), "a ### Title", 11},
        {"list lines", MarkdownType::list, "a\nb\nc", 0, 5, {}, "* a\n* b\n* c", 11},
        {"list empty", MarkdownType::list, "", 0, 0, {}, "* ", 2},
        {"code empty", MarkdownType::code, "", 0, 0, {}, "``````", 3},
        {"quote", MarkdownType::blockquote, "a\nb", 0, 3, {}, "> a\n> b", 7},
        {"separator empty", MarkdownType::separator, "ab", 1, 1, {}, "a\n------\nb", 9},
        {"image word", MarkdownType::image, "logo", 0, 4, {}, "![logo](logo)", 13},
        {"image empty", MarkdownType::image, "", 0, 0, {}, "![]()", 2},
        {"table default", MarkdownType::table, "", 0, 0, withTable(3, 3, ""),
         "| Header 1 | Header 2 | Header 3 |\n| --- | --- | --- |\n| Cell 2:1 | Cell 2:2 | Cell 2:3 |\n"
         "| Cell 3:1 | Cell 3:2 | Cell 3:3 |\n",
         123},
        {"table from text", MarkdownType::table, "a|b\nc|d", 0, 7, withTable(2, 2, "a|b\nc|d"),
         "| a | b |\n| --- | --- |\n| c | d |\n", 34},
        {"table header only", MarkdownType::table, "", 0, 0, withTable(0, 1, ""), "| Header 1 |\n| --- |\n", 19},
        {"align center", MarkdownType::alignCenter, "one\ntwo", 5, 5, {}, "one\n:::center\ntwo\n:::", 21},
        {"align left", MarkdownType::alignLeft, "x", 0, 1, {}, ":::left\nx\n:::", 13},
        {"align right", MarkdownType::alignRight, "x", 0, 0, {}, ":::right\nx\n:::", 14},
        {"color", MarkdownType::color, "a b", 2, 3, withColor("#dc3545"), "a <span style=\"color:#DC3545\">b</span>", 31},
        {"size", MarkdownType::fontSize, "b", 0, 1, withSize(22), "<span style=\"font-size:22px\">b</span>", 30},
        {"size invalid", MarkdownType::fontSize, "b", 0, 1, withSize(80), "b", 1},
    };
    for (const ActionCase& c : cases) {
        const ResultMarkdown r = FormatMarkdown::convertToMarkdown(c.type, q(c.text), c.start, c.end, c.args);
        EXPECT_EQ(r.text, q(c.expected)) << c.name;
        EXPECT_EQ(FormatMarkdown::cursorAfter(r, c.start, c.end), c.cursor) << c.name;
    }
}

TEST(FormatMarkdown, TableLimits)
{
    MarkdownActionArgs a;
    a.tableRows = 60;
    a.tableCols = 0;
    const ResultMarkdown r = FormatMarkdown::convertToMarkdown(MarkdownType::table, QString(), 0, 0, a);
    EXPECT_EQ(r.text.count(QLatin1Char('\n')), 51); // 50 rows and the dash line
    EXPECT_TRUE(r.text.startsWith(q("| Header 1 |\n| --- |\n| Cell 2:1 |\n")));
}
