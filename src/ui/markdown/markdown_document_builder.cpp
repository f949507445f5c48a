/*
 * Turns markdown text into the blocks, lists, tables and formatted text of a QTextDocument. The
 * static render clears the document, evens out line endings, cuts the text into aligned segments
 * and appends them in order; each append runs a new Renderer, which md4c drives through callbacks
 * while it parses. The Renderer writes at one cursor and takes the look of the text from the top
 * of a stack of formats that spans, quotes, cells and HTML tags push and pop. Task numbers run on
 * from segment to segment, so segments must be appended in text order.
 */
#include "ui/markdown/markdown_document_builder.h"

#include "core/markdown/markdown_edit_ops.h"
#include "core/markdown/markdown_task_list.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <md4c.h>

#include <vector>

namespace {

QString fromUtf8(const MD_CHAR* text, MD_SIZE size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

// Expects the whole entity with its "&" and ";". For "&#x1F;" the digits are "x1F" after the cuts,
// read as hexadecimal 31. A name that is not in the table comes back unchanged, and the lookup
// minds case.
QString decodeEntity(const QString& entity)
{
    // "&amp;", "&#123;", "&#x1F;"
    static const QHash<QString, QString> named = {
        {QStringLiteral("&amp;"), QStringLiteral("&")},   {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},    {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},  {QStringLiteral("&nbsp;"), QString(QChar(0xA0))},
        {QStringLiteral("&mdash;"), QString(QChar(0x2014))}, {QStringLiteral("&ndash;"), QString(QChar(0x2013))},
        {QStringLiteral("&laquo;"), QString(QChar(0xAB))}, {QStringLiteral("&raquo;"), QString(QChar(0xBB))},
        {QStringLiteral("&copy;"), QString(QChar(0xA9))},
    };
    if (entity.startsWith(QLatin1String("&#"))) {
        bool ok = false;
        const QStringView digits = QStringView(entity).mid(2).chopped(1);
        const uint code = digits.startsWith(QLatin1Char('x')) || digits.startsWith(QLatin1Char('X'))
                              ? digits.mid(1).toUInt(&ok, 16)
                              : digits.toUInt(&ok, 10);
        // Zero, surrogate halves, values above 0x10FFFF and numbers toUInt cannot read become the
        // replacement character; a lone surrogate would leave the string malformed.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return QString(QChar(0xFFFD));
        }
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return named.value(entity, entity);
}

// One pass from left to right, so decoded text is not decoded again: "&amp;lt;" gives "&lt;", not
// "<". p is the end of the last match: in "a &lt; b" the loop copies "a ", adds "<" and moves p to
// 6, and the tail " b" follows after the loop.
QString decodeEntities(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    if (!text.contains(QLatin1Char('&'))) {
        return text;
    }
    QString out;
    qsizetype p = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(p, m.capturedStart() - p);
        out += decodeEntity(m.captured());
        p = m.capturedEnd();
    }
    out += QStringView(text).mid(p);
    return out;
}

// The name goes into the pattern as it is, so it must hold no regex characters; the pattern
// changes with it and cannot be static. The white space demanded before the name keeps "data-href"
// from answering for "href". A value without quotes is not found and gives an empty string.
QString attributeOf(const QString& tag, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch()) {
        return {};
    }
    return decodeEntities(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
}

// Removes from an HTML fragment what must not reach the document's importer:
// images, scripts, style sheets, embedded objects and frames.
QString sanitisedHtml(QString html)
{
    // The back reference ties the closing tag to the name that opened, and the lazy middle stops
    // at the first such tag. Without one the match runs to the end of the text, so the rest of the
    // fragment goes too.
    static const QRegularExpression pairs(
        QStringLiteral("<(script|style|iframe|object|embed|svg|math|template)\\b[\\s\\S]*?(</\\1\\s*>|\\z)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression singles(QStringLiteral("<(img|link|meta|base|input|image)\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression styleAttr(QStringLiteral("\\s(style|background|src)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    html.remove(pairs);
    html.remove(singles);
    html.remove(styleAttr);
    return html;
}

// An imported HTML fragment's links that the link rule refuses become plain
// text between `from` and `to`.
void dropRefusedAnchors(QTextDocument* document, int from, int to)
{
    // The ranges are gathered first because changing a format can split or join fragments under
    // the iterator. The second loop changes formats and no text, so the recorded positions stay
    // right.
    QList<std::pair<int, int>> refused; // start, length
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor() && !isSafeBroadcastMarkdownLink(format.anchorHref())) {
                refused.append({fragment.position(), fragment.length()});
            }
        }
    }
    for (const auto& [start, length] : refused) {
        QTextCursor cursor(document);
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        // With this selection charFormat gives the format of the fragment's last character, and a
        // fragment has one format throughout. setCharFormat then replaces the format as a whole;
        // merging would leave the cleared properties in place.
        QTextCharFormat format = cursor.charFormat();
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
        format.clearProperty(QTextFormat::AnchorName);
        format.setFontUnderline(false);
        format.clearForeground();
        cursor.setCharFormat(format);
    }
}

// Quote markers beyond this depth at the start of a line are dropped: the
// parser would open a container for each, and nothing deeper is readable.
constexpr int kMaxQuoteDepth = 32;

// Works line by line on the leading ">" signs and the spaces or tabs between them. For a line with
// 40 signs and then "hi", cut lies just after the 32nd sign and i at the "h", so the line becomes
// 32 signs, a space and "hi".
QString limitQuoteNesting(const QString& text)
{
    // A text with no more signs than the limit cannot have a line above it, so it is returned
    // without a scan of its lines.
    if (text.count(QLatin1Char('>')) <= kMaxQuoteDepth) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), p);
        end = end < 0 ? n : end + 1;
        int depth = 0;
        qsizetype i = p;
        qsizetype cut = -1;
        while (i < end) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('>')) {
                if (++depth == kMaxQuoteDepth) {
                    cut = i + 1;
                }
            } else if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) {
                break;
            }
            ++i;
        }
        if (depth > kMaxQuoteDepth) {
            out += QStringView(text).mid(p, cut - p);
            out += QLatin1Char(' ');
            out += QStringView(text).mid(i, end - i);
        } else {
            out += QStringView(text).mid(p, end - p);
        }
        p = end;
    }
    return out;
}

// One level of the format stack. It holds the complete format, already merged with the levels
// below, so closing a level means just dropping it.
struct InlineFrame
{
    QString tag; // the HTML tag that opened it; empty for markdown's own spans
    QTextCharFormat format;
};

// One open list. The list pointer stays null until the first item that is not a task creates the
// list, which the document owns.
struct ListFrame
{
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int start = 1;
    QTextList* list = nullptr;
};

// The open table and the cell reached so far. Row and column start at -1 because they are counted
// up before use.
struct TableFrame
{
    QTextTable* table = nullptr;
    int row = -1;
    int column = -1;
    int rows = 0;
    int columns = 0;
    bool inHead = false;
};

// Handles the callbacks of one segment. Enter and leave calls come in nesting order, so what an
// enter call pushes, its leave call must drop.
class Renderer
{
public:
    // The style is held by reference and must outlive the renderer. firstTask is the number of
    // task boxes already written for earlier segments.
    Renderer(QTextDocument* document, const MarkdownRenderStyle& style, Qt::Alignment alignment, bool tasksEnabled,
             int firstTask, bool gapBefore)
        : _document(document)
        , _style(style)
        , _alignment(alignment)
        , _tasksEnabled(tasksEnabled)
        , _task(firstTask)
        , _gapBefore(gapBefore)
        , _cursor(document)
    {
        _cursor.movePosition(QTextCursor::End);
        QTextCharFormat base;
        base.setFont(style.font);
        base.setForeground(style.text);
        // The bottom frame stays for the whole parse, so that currentFormat has one to read.
        _inline.push_back(InlineFrame{QString(), base});
        // An empty QTextDocument still has one block. Marking it fresh lets the first text take
        // that block instead of leaving a blank line above.
        _fresh = document->isEmpty();
    }

    // Returns the number the next task box would get. Lambdas without captures turn into the C
    // function pointers md4c wants, and the renderer travels as the user data. The callbacks
    // return 0, which tells md4c to go on. md_parse works synchronously, so the local buffer lives
    // long enough.
    int parse(const QString& markdown)
    {
        const QByteArray utf8 = limitQuoteNesting(markdown).toUtf8();
        MD_PARSER parser{};
        parser.abi_version = 0;
        parser.flags = MD_DIALECT_GITHUB;
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            return static_cast<Renderer*>(self)->enterBlock(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            return static_cast<Renderer*>(self)->leaveBlock(type, detail);
        };
        parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
            return static_cast<Renderer*>(self)->enterSpan(type, detail);
        };
        parser.leave_span = [](MD_SPANTYPE type, void* detail, void* self) {
            return static_cast<Renderer*>(self)->leaveSpan(type, detail);
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
            return static_cast<Renderer*>(self)->text(type, text, size);
        };
        // Grouped as one edit, so the document handles the change once at the end rather than
        // after each insertion.
        _cursor.beginEditBlock();
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this);
        _cursor.endEditBlock();
        return _task;
    }

private:
    // --- blocks -------------------------------------------------------

    QTextBlockFormat paragraphFormat() const
    {
        QTextBlockFormat f;
        f.setAlignment(_alignment);
        f.setLineHeight(_style.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        f.setBottomMargin(_style.blockMargin);
        const int depth = std::min(_quoteDepth, MarkdownDocumentBuilder::kMaxVisualDepth);
        f.setLeftMargin(16 * depth);
        return f;
    }

    // Starts a block for the next leaf unless the current one is still empty.
    void startBlock(const QTextBlockFormat& format)
    {
        QTextBlockFormat f = format;
        if (_gapBefore) {
            f.setTopMargin(f.topMargin() + _style.segmentGap);
            _gapBefore = false;
        }
        if (_fresh) {
            _cursor.setBlockFormat(f);
            _cursor.setBlockCharFormat(currentFormat());
        } else {
            _cursor.insertBlock(f, currentFormat());
        }
        _fresh = false;
    }

    int enterBlock(MD_BLOCKTYPE type, void* detail)
    {
        // Counts the blocks opened inside a skipped one, so that leaveBlock can tell where it
        // ends: a skipped cell starts at 1 and its own leave call brings the count back to 0.
        if (_skipBlocks > 0) {
            ++_skipBlocks;
            return 0;
        }
        switch (type) {
        case MD_BLOCK_DOC:
            break;
        case MD_BLOCK_QUOTE: {
            ++_quoteDepth;
            QTextCharFormat f = currentFormat();
            f.setForeground(_style.muted);
            pushFormat(QString(), f);
            break;
        }
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: {
            ListFrame frame;
            if (type == MD_BLOCK_OL) {
                frame.style = QTextListFormat::ListDecimal;
                frame.start = int(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
            } else {
                static const QTextListFormat::Style styles[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                                QTextListFormat::ListSquare};
                // The mark follows the number of lists already open, ordered ones included: none
                // gives a disc, one a circle, two a square, three a disc again.
                frame.style = styles[_lists.size() % 3];
            }
            _lists.push_back(frame);
            break;
        }
        case MD_BLOCK_LI: {
            const auto* li = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
            startListItem(li->is_task != 0, li->task_mark != ' ');
            break;
        }
        case MD_BLOCK_HR: {
            QTextBlockFormat f = paragraphFormat();
            f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
            startBlock(f);
            break;
        }
        case MD_BLOCK_H: {
            const int level = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            static const double sizes[] = {1.7, 1.45, 1.25, 1.12, 1.0, 0.92};
            QTextCharFormat f = currentFormat();
            QFont font = f.font();
            // A font set in points reports a pixel size of -1, so 14 stands in. From 14 a level 1
            // heading gets int(23.8 + 0.5) = 24 pixels and a level 6 heading int(12.88 + 0.5) =
            // 13.
            const double base = _style.font.pixelSize() > 0 ? _style.font.pixelSize() : 14;
            font.setPixelSize(int(base * sizes[std::clamp(level, 1, 6) - 1] + 0.5));
            font.setWeight(QFont::Bold);
            f.setFont(font);
            leafBlock();
            _inline.push_back(InlineFrame{QString(), f});
            _cursor.setBlockCharFormat(f);
            break;
        }
        case MD_BLOCK_P:
            leafBlock();
            break;
        // Code keeps its lines: no wrapping, no extra line height, and left alignment even in a
        // centred segment. Its text comes in pieces, which are gathered in _code until the block
        // ends.
        case MD_BLOCK_CODE: {
            QTextBlockFormat f = paragraphFormat();
            f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            f.setBackground(_style.codeBackground);
            f.setNonBreakableLines(true);
            f.setAlignment(Qt::AlignLeft);
            startBlock(f);
            QTextCharFormat c = currentFormat();
            c.setFont(_style.monoFont);
            _inline.push_back(InlineFrame{QString(), c});
            _inCode = true;
            break;
        }
        case MD_BLOCK_HTML:
            _html.clear();
            _inHtmlBlock = true;
            break;
        case MD_BLOCK_TABLE:
            startTable(*static_cast<MD_BLOCK_TABLE_DETAIL*>(detail));
            break;
        case MD_BLOCK_THEAD:
            if (!_tables.empty()) {
                _tables.back().inHead = true;
            }
            break;
        case MD_BLOCK_TBODY:
            if (!_tables.empty()) {
                _tables.back().inHead = false;
            }
            break;
        case MD_BLOCK_TR:
            if (!_tables.empty()) {
                ++_tables.back().row;
                _tables.back().column = -1;
            }
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            enterCell(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align, type == MD_BLOCK_TH);
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type, void*)
    {
        if (_skipBlocks > 0) {
            --_skipBlocks;
            return 0; // a skipped cell or table ends here, or something inside it
        }
        switch (type) {
        case MD_BLOCK_QUOTE:
            --_quoteDepth;
            popFormat();
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            if (!_lists.empty()) {
                _lists.pop_back();
            }
            break;
        case MD_BLOCK_LI:
            --_itemDepth;
            // Also needed when a nested item ends: a further paragraph of the outer item must
            // start its own block and not run on in the nested item's line.
            _itemFresh = false;
            break;
        case MD_BLOCK_H:
            _inline.pop_back();
            break;
        case MD_BLOCK_CODE: {
            _inCode = false;
            // The newline that ends the last code line would show as an empty line. The others
            // become line separators, which keep the code in one block with one background: "a",
            // newline, "b", newline gives two lines.
            if (_code.endsWith(QLatin1Char('\n'))) {
                _code.chop(1);
            }
            _code.replace(QLatin1Char('\n'), QChar::LineSeparator);
            insert(_code);
            _code.clear();
            _inline.pop_back();
            break;
        }
        case MD_BLOCK_HTML:
            _inHtmlBlock = false;
            htmlBlock(_html);
            _html.clear();
            break;
        case MD_BLOCK_TABLE:
            if (!_tables.empty()) {
                _tables.pop_back();
            }
            // The cursor is still inside a cell; without this move the text after the table would
            // go there.
            _cursor.movePosition(QTextCursor::End);
            _fresh = true; // the document keeps an empty block after a table
            _inCell = false;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            // Drops the cell's frame along with any HTML tags left open in it, so that their look
            // does not run into the next cell.
            _inline.resize(std::max<size_t>(1, _cellInlineBase));
            break;
        default:
            break;
        }
        return 0;
    }

    // A paragraph, heading or the like: inside a fresh list item or table
    // cell it continues that block, otherwise it starts one.
    void leafBlock()
    {
        if (_inCell) {
            if (_cellHasText) {
                _cursor.insertBlock();
            }
            _cellHasText = true;
            return;
        }
        if (_itemDepth > 0 && _itemFresh) {
            _itemFresh = false;
            return;
        }
        QTextBlockFormat f = paragraphFormat();
        if (_itemDepth > 0) {
            // A later paragraph of an item joins no list and so gets no mark; the indent sets it
            // under the item's text.
            f.setIndent(int(std::min<size_t>(_lists.size(), MarkdownDocumentBuilder::kMaxVisualDepth)));
        }
        startBlock(f);
    }

    // The block is opened first, because adding to a list and creating one both work on the block
    // at the cursor. A task item stays out of the QTextList: its box takes the place of the mark,
    // and a block indent replaces the list's.
    void startListItem(bool isTask, bool checked)
    {
        QTextBlockFormat f = paragraphFormat();
        f.setBottomMargin(2);
        startBlock(f);
        ++_itemDepth;
        _itemFresh = true;
        if (_lists.empty()) {
            return;
        }
        ListFrame& frame = _lists.back();
        if (isTask) {
            // Starts from the block's own format to keep the top margin startBlock may have added.
            QTextBlockFormat indented = _cursor.blockFormat();
            indented.setIndent(int(std::min<size_t>(_lists.size(), MarkdownDocumentBuilder::kMaxVisualDepth)));
            _cursor.setBlockFormat(indented);
            insertTaskBox(checked);
            return;
        }
        // Sharing one QTextList lets an ordered list number its items in sequence. frame is a
        // reference, so the list made for the first item is found again by the next.
        if (frame.list) {
            frame.list->add(_cursor.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(frame.style);
            lf.setIndent(int(std::min<size_t>(_lists.size(), MarkdownDocumentBuilder::kMaxVisualDepth)));
            frame.list = _cursor.createList(lf);
        }
    }

    // The box carries its number in its link, which BroadcastMarkdownBody::activateAnchor reads
    // back: the third box of the text gets "task:2". The number goes up without links too, so the
    // count does not depend on whether tasks can be toggled.
    void insertTaskBox(bool checked)
    {
        QTextCharFormat f = currentFormat();
        if (_tasksEnabled) {
            f.setAnchor(true);
            f.setAnchorHref(QStringLiteral("task:%1").arg(_task));
            f.setForeground(_style.link);
        } else {
            f.setForeground(_style.muted);
        }
        f.setFontWeight(QFont::Normal);
        f.setProperty(QTextFormat::UserProperty, _task);
        _cursor.insertText(checked ? QStringLiteral("\u2611") : QStringLiteral("\u2610"), f);
        _cursor.insertText(QStringLiteral(" "), currentFormat());
        ++_task;
    }

    void startTable(const MD_BLOCK_TABLE_DETAIL& detail)
    {
        if (!_tables.empty() || _inCell) {
            _skipBlocks = 1; // tables do not nest in markdown; stay safe anyway
            return;
        }
        // At least one row and column, since insertTable makes no table from zero; cells beyond
        // the upper limits are skipped by enterCell.
        const int columns = std::clamp(int(detail.col_count), 1, MarkdownDocumentBuilder::kMaxTableColumns);
        const int rows = std::clamp(int(detail.head_row_count + detail.body_row_count), 1,
                                    MarkdownDocumentBuilder::kMaxTableRows);
        startBlock(paragraphFormat());
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderBrush(_style.tableBorder);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(6);
        tf.setCellSpacing(0);
        tf.setAlignment(_alignment & Qt::AlignHorizontal_Mask);
        tf.setBottomMargin(_style.blockMargin);
        tf.setHeaderRowCount(int(std::min<unsigned>(detail.head_row_count, unsigned(rows))));
        TableFrame frame;
        frame.table = _cursor.insertTable(rows, columns, tf);
        frame.rows = rows;
        frame.columns = columns;
        _tables.push_back(frame);
    }

    void enterCell(MD_ALIGN align, bool header)
    {
        if (_tables.empty()) {
            return;
        }
        TableFrame& t = _tables.back();
        ++t.column;
        // Checked before anything is pushed: a skipped cell leaves the format stack as it was, and
        // leaveBlock returns before it would trim the stack.
        if (t.row < 0 || t.row >= t.rows || t.column >= t.columns) {
            _skipBlocks = 1;
            return;
        }
        QTextTableCell cell = t.table->cellAt(t.row, t.column);
        if (header) {
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setBackground(_style.tableHeader);
            cell.setFormat(cf);
        }
        _cursor = cell.firstCursorPosition();
        QTextBlockFormat bf;
        bf.setAlignment(align == MD_ALIGN_CENTER  ? Qt::AlignHCenter
                        : align == MD_ALIGN_RIGHT ? Qt::AlignRight
                                                  : Qt::AlignLeft);
        _cursor.setBlockFormat(bf);
        // Taken before the cell's own frame goes on, so that leaving the cell can cut back to
        // here.
        _cellInlineBase = _inline.size();
        QTextCharFormat f = currentFormat();
        if (header) {
            f.setFontWeight(QFont::Bold);
        }
        _inline.push_back(InlineFrame{QString(), f});
        _inCell = true;
        _cellHasText = true;
    }

    // --- spans --------------------------------------------------------

    QTextCharFormat currentFormat() const { return _inline.back().format; }

    void pushFormat(const QString& tag, const QTextCharFormat& f) { _inline.push_back(InlineFrame{tag, f}); }

    void popFormat()
    {
        if (_inline.size() > 1) {
            _inline.pop_back();
        }
    }

    // A link the link rule refuses (a local file, a script) reads as the text
    // around it: nothing looks like a link or can be clicked.
    void linkFormat(QTextCharFormat& f, const QString& href) const
    {
        if (!isSafeBroadcastMarkdownLink(href)) {
            return;
        }
        f.setAnchor(true);
        f.setAnchorHref(href);
        f.setForeground(_style.link);
        f.setFontWeight(QFont::DemiBold);
    }

    // Outside skipped blocks a frame is pushed for each span, even one with no look of its own,
    // because leaveSpan pops one for each.
    int enterSpan(MD_SPANTYPE type, void* detail)
    {
        if (_skipBlocks > 0) {
            return 0;
        }
        QTextCharFormat f = currentFormat();
        switch (type) {
        case MD_SPAN_EM:
            f.setFontItalic(true);
            break;
        case MD_SPAN_STRONG:
            f.setFontWeight(QFont::Bold);
            break;
        case MD_SPAN_DEL:
            f.setFontStrikeOut(true);
            break;
        case MD_SPAN_U:
            f.setFontUnderline(true);
            break;
        case MD_SPAN_CODE:
            f.setFont(_style.monoFont);
            f.setBackground(_style.codeBackground);
            break;
        case MD_SPAN_A: {
            const MD_ATTRIBUTE& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
            // Entities are decoded first, so the link rule judges the same address that is stored
            // in the anchor.
            linkFormat(f, decodeEntities(fromUtf8(href.text, href.size)));
            break;
        }
        case MD_SPAN_IMG:
            ++_inImage; // an image shows nothing, not even its description
            break;
        default:
            break;
        }
        pushFormat(QString(), f);
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type, void*)
    {
        if (_skipBlocks > 0) {
            return 0;
        }
        // Inline HTML tags left open inside this span close with it.
        while (_inline.size() > 1 && !_inline.back().tag.isEmpty()) {
            _inline.pop_back();
        }
        popFormat();
        if (type == MD_SPAN_IMG) {
            --_inImage;
        }
        return 0;
    }

    // --- text ---------------------------------------------------------

    void insert(const QString& text)
    {
        if (_inImage > 0 || text.isEmpty()) {
            return;
        }
        if (_fresh && !_inCell) {
            startBlock(paragraphFormat());
        }
        _cursor.insertText(text, currentFormat());
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* data, MD_SIZE size)
    {
        if (_skipBlocks > 0) {
            return 0;
        }
        // The pieces of an HTML block are gathered whatever their type, since a tag or table can
        // spread over several; htmlBlock then gets the whole.
        if (_inHtmlBlock) {
            _html += fromUtf8(data, size);
            return 0;
        }
        switch (type) {
        case MD_TEXT_NULLCHAR:
            insert(QString(QChar(0xFFFD)));
            break;
        case MD_TEXT_BR:
            insert(QString(QChar::LineSeparator));
            break;
        case MD_TEXT_SOFTBR:
            insert(QStringLiteral(" "));
            break;
        case MD_TEXT_ENTITY:
            insert(decodeEntity(fromUtf8(data, size)));
            break;
        case MD_TEXT_HTML:
            inlineTag(fromUtf8(data, size));
            break;
        case MD_TEXT_CODE:
            if (_inCode) {
                _code += fromUtf8(data, size);
            } else {
                insert(fromUtf8(data, size));
            }
            break;
        default:
            insert(fromUtf8(data, size));
            break;
        }
        return 0;
    }

    // One inline HTML tag (md4c hands them over one by one): spans take
    // their colour and size, a few formatting tags their usual look, links
    // become anchors, <br> breaks the line; other tags show nothing and the
    // text inside them shows plain.
    void inlineTag(const QString& tag)
    {
        // The lazy middle leaves a final slash to group 2, so "<br/>" counts as self-closing. A
        // tag with a ">" inside an attribute value does not match and is dropped.
        static const QRegularExpression open(QStringLiteral("\\A<([a-zA-Z][a-zA-Z0-9]*)\\b[^>]*?(/?)>\\z"));
        static const QRegularExpression close(QStringLiteral("\\A</([a-zA-Z][a-zA-Z0-9]*)\\s*>\\z"));
        const QRegularExpressionMatch c = close.match(tag);
        if (c.hasMatch()) {
            const QString name = c.captured(1).toLower();
            // Looks from the innermost frame outwards and stops above the base. With "<b><i>" open
            // the frames are base, b and i; "</b>" passes i, finds b at index 1 and resizes to 1,
            // which closes both.
            for (size_t i = _inline.size(); i-- > 1;) {
                if (_inline[i].tag == name) {
                    _inline.resize(i);
                    break;
                }
                if (_inline[i].tag.isEmpty()) {
                    break; // never close a markdown span from HTML
                }
            }
            return;
        }
        const QRegularExpressionMatch o = open.match(tag);
        if (!o.hasMatch()) {
            return; // comments, declarations, processing instructions
        }
        const QString name = o.captured(1).toLower();
        const bool selfClosing = !o.captured(2).isEmpty();
        if (name == QLatin1String("br")) {
            insert(QString(QChar::LineSeparator));
            return;
        }
        static const QStringList voids = {QStringLiteral("img"), QStringLiteral("hr"), QStringLiteral("input"),
                                          QStringLiteral("wbr"), QStringLiteral("meta"), QStringLiteral("link")};
        // These have no closing tag, so a frame pushed for one would stay open over the text that
        // follows.
        if (selfClosing || voids.contains(name)) {
            return;
        }
        QTextCharFormat f = currentFormat();
        if (name == QLatin1String("span")) {
            f = markdownStyleSpanNode(attributeOf(tag, QStringLiteral("style")), f);
        } else if (name == QLatin1String("b") || name == QLatin1String("strong")) {
            f.setFontWeight(QFont::Bold);
        } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
            f.setFontItalic(true);
        } else if (name == QLatin1String("s") || name == QLatin1String("del") || name == QLatin1String("strike")) {
            f.setFontStrikeOut(true);
        } else if (name == QLatin1String("code")) {
            f.setFont(_style.monoFont);
            f.setBackground(_style.codeBackground);
        } else if (name == QLatin1String("a")) {
            linkFormat(f, attributeOf(tag, QStringLiteral("href")));
        }
        // Unknown tags are pushed too, with the format unchanged, so that their closing tag meets
        // its own frame. At 256 frames a further tag is ignored and its text keeps the look around
        // it.
        if (_inline.size() < 256) {
            pushFormat(name, f);
        }
    }

    // An HTML block: a table is imported as HTML (without images, scripts
    // or style sheets); anything else is read like inline HTML, with its
    // line breaks removed.
    void htmlBlock(const QString& html)
    {
        static const QRegularExpression table(QStringLiteral("<table[^>]*>"));
        // Three cases: a whole tag, a run of text, or a "<" that no ">" follows. "a < b" gives "a
        // ", "<" and " b", and the size check in the loop sends the lone "<" to the text.
        static const QRegularExpression token(QStringLiteral("<[^>]*>|[^<]+|<"));
        if (html.contains(table) && !_inCell) {
            startBlock(paragraphFormat());
            const int from = _cursor.position();
            _cursor.insertFragment(QTextDocumentFragment::fromHtml(sanitisedHtml(html), _document));
            _cursor.movePosition(QTextCursor::End);
            dropRefusedAnchors(_document, from, _cursor.position());
            _fresh = false;
            return;
        }
        QString stripped = html;
        stripped.remove(QLatin1Char('\r'));
        stripped.remove(QLatin1Char('\n'));
        const size_t depth = _inline.size();
        if (!_inCell) {
            startBlock(paragraphFormat());
        }
        QRegularExpressionMatchIterator it = token.globalMatch(stripped);
        while (it.hasNext()) {
            const QString piece = it.next().captured();
            if (piece.startsWith(QLatin1Char('<')) && piece.size() > 1) {
                inlineTag(piece);
            } else {
                insert(decodeEntities(piece));
            }
        }
        // Tags the block leaves open end with it, so their look does not reach the next block.
        _inline.resize(depth);
    }

    QTextDocument* _document;
    const MarkdownRenderStyle& _style;
    Qt::Alignment _alignment;
    bool _tasksEnabled;
    int _task;
    bool _gapBefore;
    QTextCursor _cursor;
    std::vector<InlineFrame> _inline;
    std::vector<ListFrame> _lists;
    std::vector<TableFrame> _tables;
    QString _html;
    int _quoteDepth = 0;
    int _inImage = 0;
    // 0 while blocks are rendered; otherwise the number of open blocks from the skipped one
    // inwards.
    int _skipBlocks = 0;
    size_t _cellInlineBase = 1;
    // The block at the cursor is empty, and the next startBlock takes it instead of inserting one.
    bool _fresh = false;
    int _itemDepth = 0;
    bool _itemFresh = false;
    // Stays set from the first cell to the end of the table, between cells too.
    bool _inCell = false;
    bool _cellHasText = false;
    bool _inCode = false;
    QString _code;
    bool _inHtmlBlock = false;
};

} // namespace

// Lays a span's style attribute over the format around it: a size the attribute does not give, or
// a colour that yields no value, stays as it is in the parent format.
QTextCharFormat markdownStyleSpanNode(const QString& styleAttribute, const QTextCharFormat& parent)
{
    QTextCharFormat f = parent;
    const MarkdownInlineStyle style = parseMarkdownInlineStyle(styleAttribute);
    if (const auto rgb = markdownColorValue(style.color)) {
        f.setForeground(QColor::fromRgba(*rgb));
    }
    if (style.fontSize) {
        QFont font = f.font();
        font.setPixelSize(int(*style.fontSize));
        f.setFont(font);
    }
    return f;
}

MarkdownDocumentBuilder::MarkdownDocumentBuilder(QTextDocument* document, MarkdownRenderStyle style)
    : _document(document)
    , _style(std::move(style))
{
}

// Returns the boxes of this segment alone. With two boxes in the first segment and three in the
// second, the second renderer starts at 2 and ends at 5, so the count is 3 and _tasks becomes 5.
int MarkdownDocumentBuilder::append(const QString& markdown, Qt::Alignment alignment, bool tasksEnabled)
{
    Renderer renderer(_document, _style, alignment, tasksEnabled, _tasks, _segments > 0);
    const int next = renderer.parse(markdown);
    const int count = next - _tasks;
    _tasks = next;
    ++_segments;
    return count;
}

int MarkdownDocumentBuilder::render(QTextDocument* document, const QString& markdown, const MarkdownRenderStyle& style,
                                    bool tasksEnabled)
{
    document->clear();
    document->setDefaultFont(style.font);
    QString text = markdown;
    // The pairs go first; if single carriage returns were replaced before them, each pair would
    // become two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    MarkdownDocumentBuilder builder(document, style);
    int tasks = 0;
    for (const MarkdownAlignSegment& segment : splitMarkdownAlignBlocks(text)) {
        const Qt::Alignment alignment = segment.align == QLatin1String("center")  ? Qt::AlignHCenter
                                        : segment.align == QLatin1String("right") ? Qt::AlignRight
                                                                                  : Qt::AlignLeft;
        // AlignAbsolute keeps left and right from being swapped in right-to-left text.
        tasks += builder.append(segment.text, alignment | Qt::AlignAbsolute, tasksEnabled);
    }
    return tasks;
}
