#include "core/markdown/markdown_edit_ops.h"

#include "markdown_test_text.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MarkdownAlign, FencesOnlyTheLineTheCursorIsIn)
{
    const QString text = q("one\ntwo");
    const MarkdownEditResult r = wrapMarkdownAlign(q("center"), 5, 5, text);
    EXPECT_EQ(r.text, q("one\n:::center\ntwo\n:::"));
    EXPECT_EQ(r.selectionStart, 4);
    EXPECT_EQ(r.selectionEnd, int(r.text.size()));
}

TEST(MarkdownAlign, ReplacesTheFenceOfTheEnclosingBlock)
{
    const QString text = q("intro\n:::left\na\nb\n:::\nafter");
    const MarkdownEditResult r = wrapMarkdownAlign(q("right"), 16, 16, text); // inside "b"
    EXPECT_EQ(r.text, q("intro\n:::right\na\nb\n:::\nafter"));
    EXPECT_EQ(r.selectionStart, 6);
    EXPECT_EQ(r.selectionEnd, 6 + int(QString(q(":::right\na\nb\n:::")).size()));
}

TEST(MarkdownAlign, WordIsNormalisedAndUnknownWordsChangeNothing)
{
    EXPECT_EQ(wrapMarkdownAlign(q("Center "), 0, 0, q("x")).text, q(":::center\nx\n:::"));
    const MarkdownEditResult r = wrapMarkdownAlign(q("justify"), 3, 1, q("abcd"));
    EXPECT_EQ(r.text, q("abcd"));
    EXPECT_EQ(r.selectionStart, 3);
    EXPECT_EQ(r.selectionEnd, 1);
}

TEST(MarkdownAlign, SelectionAcrossTwoBlocksFencesTheLinesAsTheyAre)
{
    const QString text = q(":::left\na\n:::\n:::right\nb\n:::");
    const MarkdownEditResult r = wrapMarkdownAlign(q("center"), 8, 23, text);
    EXPECT_EQ(r.text, q(":::left\n:::center\na\n:::\n:::right\nb\n:::\n:::"));
}

TEST(MarkdownAlign, ASelectedFenceIsReplacedNotNested)
{
    // The whole block selected, closing line included.
    const QString text = q(":::left\nhello\n:::");
    EXPECT_EQ(wrapMarkdownAlign(q("center"), 0, int(text.size()), text).text, q(":::center\nhello\n:::"));
}

TEST(MarkdownSpan, WrapsAndRestylesKeepingTheOtherDeclaration)
{
    const MarkdownEditResult r = wrapMarkdownStyleSpan(q("#dc3545"), 4, 8, std::nullopt, q("the word here"));
    EXPECT_EQ(r.text, q("the <span style=\"color:#DC3545\">word</span> here"));
    EXPECT_EQ(r.text.mid(r.selectionStart, r.selectionEnd - r.selectionStart), q("word"));

    const QString sized = q("<span style=\"font-size:18px\">hi</span>");
    EXPECT_EQ(wrapMarkdownStyleSpan(q("1e88e5"), 0, int(sized.size()), std::nullopt, sized).text,
              q("<span style=\"color:#1E88E5;font-size:18px\">hi</span>"));
}

TEST(MarkdownSpan, SizesRoundAndOutOfRangeChangesNothing)
{
    struct Case
    {
        double size;
        const char* expected;
    } cases[] = {
        {9.6, "<span style=\"font-size:10px\">ab</span>"},
        {48.4, "<span style=\"font-size:48px\">ab</span>"},
        {48.6, "ab"},
        {9.4, "ab"},
        {NAN, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapMarkdownStyleSpan(std::nullopt, 0, 2, c.size, q("ab")).text, q(c.expected)) << c.size;
    }
}

TEST(MarkdownStyle, ColoursAndAttributes)
{
    EXPECT_EQ(normalizeMarkdownColorHex(q("#abc")), q("#AABBCC"));
    EXPECT_EQ(normalizeMarkdownColorHex(q(" 1e88e5 ")), q("#1E88E5"));
    EXPECT_EQ(normalizeMarkdownColorHex(q("#12345")), std::nullopt);
    EXPECT_EQ(normalizeMarkdownColorHex(std::nullopt), std::nullopt);
    EXPECT_EQ(markdownColorValue(q("#DC3545")), 0xFFDC3545u);
    EXPECT_EQ(markdownColorValue(q("fff")), 0xFFFFFFFFu);

    const MarkdownInlineStyle a = parseMarkdownInlineStyle(q("COLOR : #fff; font-size:18PX"));
    EXPECT_EQ(a.color, q("#FFFFFF"));
    EXPECT_EQ(a.fontSize, std::nullopt);
    const MarkdownInlineStyle b = parseMarkdownInlineStyle(q("font-size:18px;color:red;x:y:z"));
    EXPECT_EQ(b.fontSize, 18.0);
    EXPECT_EQ(b.color, std::nullopt);
    EXPECT_EQ(parseMarkdownInlineStyle(q("font-size:60px")).fontSize, std::nullopt);
    EXPECT_EQ(markdownInlineStyleAttribute(q("#dc3545"), 18), q("color:#DC3545;font-size:18px"));
}

TEST(MarkdownSplit, SegmentsInOrder)
{
    const QList<MarkdownAlignSegment> s =
        splitMarkdownAlignBlocks(q("intro\r\n:::center\r\nmiddle\r\n:::\r\n\r\n:::right\nend\n:::\ntail  "));
    const QList<MarkdownAlignSegment> expected = {
        {q("left"), q("intro")},
        {q("center"), q("middle")},
        {q("right"), q("end")},
        {q("left"), q("tail")},
    };
    EXPECT_EQ(s, expected);
}

TEST(MarkdownSplit, BlankFenceAndBlankText)
{
    const QList<MarkdownAlignSegment> s = splitMarkdownAlignBlocks(q("  :::center\n \n:::\n"));
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0], (MarkdownAlignSegment{q("left"), q(":::center\n \n:::")}));
    EXPECT_TRUE(splitMarkdownAlignBlocks(q(" \n\t ")).isEmpty());
}
