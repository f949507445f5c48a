/*
 * Checks functions on Markdown text: one lists where the task boxes sit, one flips the box of a
 * given number, and one accepts or refuses a link. Boxes are numbered from zero in text order, the
 * same order as the listed positions.
 */
#include "core/markdown/markdown_task_list.h"

#include "markdown_test_text.h"

#include <gtest/gtest.h>

TEST(MarkdownTaskList, PositionsAndToggles)
{
    const QString lf = q("- [ ] a\n- [x] b");
    // A position is that of the opening bracket: the first line takes indexes 0 to 6 and its break
    // 7, so the second bracket is at 10.
    EXPECT_EQ(markdownTaskListMarkerPositions(lf), (QList<int>{2, 10}));
    EXPECT_EQ(toggleMarkdownTaskList(lf, 1), q("- [ ] a\n- [ ] b"));
    EXPECT_EQ(toggleMarkdownTaskList(lf, 0), q("- [x] a\n- [x] b"));
    EXPECT_EQ(toggleMarkdownTaskList(lf, 2), std::nullopt);
    EXPECT_EQ(toggleMarkdownTaskList(lf, -1), std::nullopt);

    const QString crlf = q("- [ ] a\r\n- [X] b");
    // A CRLF break takes one character more, hence 11, and toggling keeps it.
    EXPECT_EQ(markdownTaskListMarkerPositions(crlf), (QList<int>{2, 11}));
    EXPECT_EQ(toggleMarkdownTaskList(crlf, 1), q("- [ ] a\r\n- [ ] b"));
}

TEST(MarkdownTaskList, WhichLinesAreMarkers)
{
    struct Case
    {
        const char* line;
        int position; // -1: not a marker
    } cases[] = {
        {"> * [ ] quoted", 4},
        {"  3) [ ] numbered", 5},
        {"+\t[x] tab", 2},
        {"-[ ] glued", -1},
        {"- [y] other letter", -1},
        {"[ ] no bullet", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const QList<int> p = markdownTaskListMarkerPositions(q(c.line));
        EXPECT_EQ(p, c.position < 0 ? QList<int>{} : QList<int>{c.position}) << c.line;
    }
}

TEST(MarkdownLinks, OnlyWebAndMail)
{
    EXPECT_TRUE(isSafeBroadcastMarkdownLink(q("HTTPS://example.com/a")));
    EXPECT_TRUE(isSafeBroadcastMarkdownLink(q("  mailto:a@example.com ")));
    EXPECT_TRUE(isSafeBroadcastMarkdownLink(q("http://example.com")));
    // A blank inside the host is refused although the scheme is allowed.
    for (const char* bad : {"ftp://example.com", "javascript:alert(1)", "JavaScript:alert(1)", "/relative/path",
                            "file:///etc/passwd", "", "   ", "data:text/html,x", "http://exa mple.com"}) {
        EXPECT_FALSE(isSafeBroadcastMarkdownLink(q(bad))) << bad;
    }
}
