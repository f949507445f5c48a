/*
 * Renders markdown into a MarkdownTextDocument and reads blocks, fragments, tables and anchors
 * back, so the checks are on the document's structure and not on pixels. Each Rendered fills one
 * document with the fixed look of testStyle, and its helpers search that document by visible text.
 * The tests go from the formatter's own output over inline HTML, tables and tasks to very large
 * input, link targets and resources.
 */
#include "core/markdown/format_markdown.h"
#include "ui/markdown/markdown_document_builder.h"
#include "ui/markdown/markdown_text_document.h"

#include <QTextBlock>
#include <QTextFragment>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Text and link colours differ, so the foreground alone tells whether a fragment was styled as a
// link. The 14 pixels are what text without an accepted size of its own must come back with.
MarkdownRenderStyle testStyle()
{
    MarkdownRenderStyle s;
    s.font.setPixelSize(14);
    s.monoFont.setPixelSize(13);
    s.text = Qt::black;
    s.muted = Qt::gray;
    s.link = Qt::blue;
    s.codeBackground = Qt::lightGray;
    s.tableBorder = Qt::gray;
    s.tableHeader = Qt::white;
    return s;
}

// Owns the document its helpers look into, so blocks and tables taken from it are usable only
// while this object lives. The count in tasks is what render returned and includes boxes that got
// no anchor.
struct Rendered
{
    MarkdownTextDocument doc;
    int tasks = 0;

    explicit Rendered(const QString& markdown, bool tasksEnabled = true)
    {
        tasks = MarkdownDocumentBuilder::render(&doc, markdown, testStyle(), tasksEnabled);
    }

    // The character format of the first fragment holding `text`.
    std::optional<QTextCharFormat> formatOf(const QString& text) const
    {
        // A fragment is a run of characters in one format, so the searched text must lie inside a
        // single run: "Intro line" is not found once Intro alone is coloured. The walk over blocks
        // also enters table cells.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().text().contains(text)) {
                    return it.fragment().charFormat();
                }
            }
        }
        return std::nullopt;
    }

    // Compares with the text of a whole block, so unlike formatOf it finds words that cross a
    // change of format. The first hit wins, so the searched text must not turn up in an earlier
    // block.
    std::optional<QTextBlock> blockOf(const QString& text) const
    {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(text)) {
                return b;
            }
        }
        return std::nullopt;
    }

    // Gives one target per fragment in document order, so a link whose text changes format midway
    // would be listed more than once.
    QStringList anchors() const
    {
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor()) {
                    out << it.fragment().charFormat().anchorHref();
                }
            }
        }
        return out;
    }
};

// Masks out the vertical and other flags, so the result can be compared with a single horizontal
// value.
Qt::Alignment horizontal(const QTextBlock& b)
{
    return b.blockFormat().alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
}

} // namespace

// What the editor writes, the renderer shows: an aligned block and a
// coloured, sized span made by the toolbar's actions.
TEST(MarkdownDocumentBuilder, EditorExtensionsRoundTrip)
{
    QString text = QStringLiteral("Intro line\nCentred words");
    MarkdownActionArgs colour;
    colour.colorHex = QStringLiteral("#dc3545");
    text = FormatMarkdown::convertToMarkdown(MarkdownType::color, text, 0, 5, colour).text;
    MarkdownActionArgs size;
    size.fontSize = 18;
    // Looked up anew because the colour span around Intro has moved everything behind it; in the
    // first text the word stood at 19.
    const int wordStart = int(text.indexOf(QStringLiteral("words")));
    text = FormatMarkdown::convertToMarkdown(MarkdownType::fontSize, text, wordStart, wordStart + 5, size).text;
    // An empty range is enough, as alignment takes the whole line. The position still lies on that
    // line, since the size span was opened exactly there.
    text = FormatMarkdown::convertToMarkdown(MarkdownType::alignCenter, text, wordStart, wordStart, {}).text;
    ASSERT_TRUE(text.contains(QStringLiteral(":::center\n")));

    Rendered r(text);
    const auto intro = r.formatOf(QStringLiteral("Intro"));
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->foreground().color(), QColor::fromRgba(0xFFDC3545));
    // The leading blank belongs to the run after the coloured one, so this shows that the colour
    // ends with the span.
    const auto line = r.formatOf(QStringLiteral(" line"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->foreground().color(), QColor(Qt::black));
    const auto words = r.formatOf(QStringLiteral("words"));
    ASSERT_TRUE(words);
    EXPECT_EQ(words->font().pixelSize(), 18);
    EXPECT_FALSE(r.doc.toPlainText().contains(QStringLiteral("span")));
    EXPECT_FALSE(r.doc.toPlainText().contains(QStringLiteral(":::")));
    EXPECT_EQ(horizontal(*r.blockOf(QStringLiteral("Intro"))), Qt::AlignLeft);
    EXPECT_EQ(horizontal(*r.blockOf(QStringLiteral("Centred"))), Qt::AlignHCenter);
}

TEST(MarkdownDocumentBuilder, SpansInlineHtmlAndUnknownTags)
{
    // Neither #zzz nor 60px takes effect, yet the text inside the span stays. A three-digit colour
    // is widened by doubling each digit, from #abc to #AABBCC.
    Rendered r(QStringLiteral("a <span style=\"color:#zzz;font-size:60px\">plain</span> <u>under</u> "
                              "<b>bold</b> <span style=\"color:#abc\">tint</span>"));
    EXPECT_EQ(r.doc.toPlainText(), QStringLiteral("a plain under bold tint"));
    EXPECT_EQ(r.formatOf(QStringLiteral("plain"))->font().pixelSize(), 14);
    EXPECT_EQ(r.formatOf(QStringLiteral("plain"))->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(r.formatOf(QStringLiteral("bold"))->fontWeight(), QFont::Bold);
    EXPECT_EQ(r.formatOf(QStringLiteral("tint"))->foreground().color(), QColor::fromRgba(0xFFAABBCC));
}

TEST(MarkdownDocumentBuilder, TablesListsAndTasks)
{
    Rendered r(QStringLiteral("| A | B |\n| :-: | --: |\n| 1 | 2 |\n\n- [ ] first\n- [x] second\n\n"
                              ":::right\n* [ ] third\n:::\n\n1. one\n2. two"));
    QTextTable* table = nullptr;
    // Keeps the first table among the root's child frames; the cast gives null for other frames.
    for (QTextFrame* f : r.doc.rootFrame()->childFrames()) {
        table = table ? table : qobject_cast<QTextTable*>(f);
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    // Row 0 is the header, so cell 1,1 is the second column of the first body row.
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("2"));
    EXPECT_EQ(horizontal(table->cellAt(0, 0).firstCursorPosition().block()), Qt::AlignHCenter);
    EXPECT_EQ(r.tasks, 3);
    // The third box uses another list marker and stands in an aligned block, yet goes on with the
    // same count.
    EXPECT_EQ(r.anchors(), (QStringList{"task:0", "task:1", "task:2"}));
    // U+2611 is the ballot box with a check, put as a character in front of a ticked task.
    EXPECT_TRUE(r.blockOf(QStringLiteral("second"))->text().startsWith(QChar(0x2611)));
    EXPECT_EQ(horizontal(*r.blockOf(QStringLiteral("third"))), Qt::AlignRight);
    EXPECT_NE(r.blockOf(QStringLiteral("two"))->textList(), nullptr);

    // With tasks off the box is still counted but carries no anchor, so there is nothing to click.
    Rendered disabled(QStringLiteral("- [ ] a"), false);
    EXPECT_EQ(disabled.tasks, 1);
    EXPECT_TRUE(disabled.anchors().isEmpty());
}

// Outside texts: nothing is run or fetched, images show nothing, and
// nesting or size does not break the renderer.
TEST(MarkdownDocumentBuilder, HostileTexts)
{
    Rendered r(QStringLiteral("<script>alert(1)</script>\n\nx ![logo](https://evil.example/p.png) "
                              "<img src=\"http://evil.example/t.gif\"> [go](javascript:alert(1))\n\n"
                              "<table><tr><td>cell<img src=\"https://evil.example/x.png\"></td></tr>"
                              "<script>bad()</script></table>"));
    const QString plain = r.doc.toPlainText();
    EXPECT_FALSE(plain.contains(QStringLiteral("logo")));
    EXPECT_FALSE(plain.contains(QStringLiteral("bad()")));
    EXPECT_TRUE(plain.contains(QStringLiteral("cell")));
    // The HTML export would also write out image sources and link targets that the plain text does
    // not show, so it finds an address kept in a format.
    EXPECT_FALSE(r.doc.toHtml().contains(QStringLiteral("evil.example")));

    // Deeply nested quotes, a long run of nested lists and emphasis, and a
    // wide table: rendered, bounded, no crash.
    const QString quotes = QString(5 * 1024 * 1024 - 8, QLatin1Char('>')) + QStringLiteral(" deep");
    // The markers and the five characters of " deep" end three short of 5 MiB. The word at the
    // very end must still come out, however many quote levels stand before it.
    Rendered deep(quotes);
    EXPECT_TRUE(deep.doc.toPlainText().contains(QStringLiteral("deep")));

    QString lists;
    // Item i is indented by 2 * i blanks, so the last of the 2000 stands 3998 blanks in.
    for (int i = 0; i < 2000; ++i) {
        lists += QString(i * 2, QLatin1Char(' ')) + QStringLiteral("- item\n");
    }
    Rendered nested(lists + QString(20000, QLatin1Char('*')) + QStringLiteral("x") + QString(20000, QLatin1Char('*')));
    EXPECT_TRUE(nested.doc.toPlainText().contains(QStringLiteral("item")));

    QString wide = QStringLiteral("|") + QStringLiteral(" h |").repeated(500) + QStringLiteral("\n|")
                   + QStringLiteral("---|").repeated(500) + QStringLiteral("\n");
    const QString row = QStringLiteral("|") + QStringLiteral(" c |").repeated(500) + QStringLiteral("\n");
    wide += row.repeated(3000);
    Rendered big(wide);
    // For an empty list value(0) gives null, which the cast passes on, so a missing table ends in
    // the ASSERT below. The source has 500 columns and 3001 rows with its header, and the built
    // table must stop at both limits.
    QTextTable* table = qobject_cast<QTextTable*>(big.doc.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), MarkdownDocumentBuilder::kMaxTableColumns);
    EXPECT_EQ(table->rows(), MarkdownDocumentBuilder::kMaxTableRows);
}

// Only web and mail links become links; any other target, written as
// markdown, as inline HTML or inside an HTML table, leaves its text plain.
TEST(MarkdownDocumentBuilder, OnlyWebAndMailLinksBecomeLinks)
{
    Rendered r(QStringLiteral("[web](https://example.com/a) [mail](mailto:a@example.com) <https://auto.example> "
                              "www.example.org\n\n"
                              "[file](file:///etc/passwd) <a href=\"file:///etc/passwd\">raw</a> "
                              "<a href='javascript:alert(1)'>script</a> [rel](/admin) [ftp](ftp://example.com/f)\n\n"
                              "<table><tr><td><a href=\"file:///etc/shadow\">cellfile</a> "
                              "<a href=\"https://example.com/t\">cellweb</a></td></tr></table>"));
    // The bare www address gets an http scheme in front. Refused targets leave no entry, whether
    // they came from markdown or from an HTML table.
    EXPECT_EQ(r.anchors(), (QStringList{"https://example.com/a", "mailto:a@example.com", "https://auto.example",
                                        "http://www.example.org", "https://example.com/t"}));
    // Having no anchor is not enough: refused text must not look like a link either, by underline
    // or by the link blue of testStyle.
    for (const char* text : {"file", "raw", "script", "rel", "ftp", "cellfile"}) {
        const auto format = r.formatOf(QString::fromUtf8(text));
        ASSERT_TRUE(format) << text;
        EXPECT_FALSE(format->isAnchor()) << text;
        EXPECT_FALSE(format->fontUnderline()) << text;
        EXPECT_NE(format->foreground().color(), QColor(Qt::blue)) << text;
    }
    EXPECT_EQ(r.formatOf(QStringLiteral("web"))->foreground().color(), QColor(Qt::blue));
}

TEST(MarkdownDocumentBuilder, DocumentNeverLoadsResources)
{
    // Works without the builder, so the refusal is the document's own. A plain QTextDocument tries
    // to read a local file for such a request; this one must give an invalid value before and
    // after setHtml has put an image reference in.
    MarkdownTextDocument doc;
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
    doc.setHtml(QStringLiteral("<img src=\"file:///etc/hostname\">"));
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
}
