/*
 * Applies one formatting action to a range of the input and works out where the cursor lands.
 * Alignment, colour and font size go to the editing operations, which may also rewrite text
 * outside the range; the other actions build a template that replaces it. Both paths yield the
 * whole new text and a cursor offset counted from the smaller end of the range. cursorAfter must
 * get that result with the same start and end, since it recognises an empty range by their being
 * equal.
 */
#include "core/markdown/format_markdown.h"

#include "core/markdown/markdown_edit_ops.h"

#include <QStringList>

#include <algorithm>

namespace {

// Empty text still splits into one empty line, so an empty range yields the bare prefix, ready to
// type after.
QString prefixLines(const QString& text, const QString& prefix)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line.prepend(prefix);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Fills the grid from the selection, one line per row with cells split at "|", and uses
// placeholders where it runs out. With 2 columns and 2 rows, "a|b\nc" gives the header a, b and
// the row c, "Cell 2:2". Lines and cells beyond the requested size are dropped.
QString FormatMarkdown::tableMarkdown(int cols, int rows, const QString& selectedText)
{
    QList<QStringList> given;
    if (!selectedText.trimmed().isEmpty()) {
        for (const QString& line : selectedText.trimmed().split(QLatin1Char('\n'))) {
            QStringList cells;
            for (const QString& piece : line.split(QLatin1Char('|'))) {
                // Outer pipes, as in "| a | b |", leave blank pieces that must not become cells.
                if (!piece.trimmed().isEmpty()) {
                    cells.append(piece.trimmed());
                }
            }
            given.append(cells);
        }
    }
    auto cell = [&given](int r, int c) -> QString {
        if (r < given.size() && c < given[r].size()) {
            return given[r][c];
        }
        return r == 0 ? QStringLiteral("Header %1").arg(c + 1) : QStringLiteral("Cell %1:%2").arg(r + 1).arg(c + 1);
    };
    auto row = [&](int r) -> QString {
        QStringList cells;
        for (int c = 0; c < cols; ++c) {
            cells.append(cell(r, c));
        }
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    QString out = row(0);
    out += QStringLiteral("| ") + QStringList(cols, QStringLiteral("---")).join(QStringLiteral(" | "))
           + QStringLiteral(" |\n");
    for (int r = 1; r < rows; ++r) {
        out += row(r);
    }
    return out;
}

ResultMarkdown FormatMarkdown::convertToMarkdown(MarkdownType type, const QString& text, int start, int end,
                                                 const MarkdownActionArgs& args)
{
    const int s = std::min(start, end);
    const int e = std::max(start, end);
    const QString selected = text.mid(s, e - s);

    auto fromEdit = [s](const MarkdownEditResult& r) {
        // The rewritten block can end before s. With the cursor at 15, the end of
        // ":::center\nx\n:::", switching to left gives 13 characters, so the difference of -2
        // becomes 0.
        return ResultMarkdown{r.text, std::max(0, r.selectionEnd - s), 0};
    };
    switch (type) {
    case MarkdownType::alignLeft:
        return fromEdit(wrapMarkdownAlign(QStringLiteral("left"), s, e, text));
    case MarkdownType::alignCenter:
        return fromEdit(wrapMarkdownAlign(QStringLiteral("center"), s, e, text));
    case MarkdownType::alignRight:
        return fromEdit(wrapMarkdownAlign(QStringLiteral("right"), s, e, text));
    case MarkdownType::color:
        return fromEdit(wrapMarkdownStyleSpan(args.colorHex, s, e, std::nullopt, text));
    case MarkdownType::fontSize:
        return fromEdit(wrapMarkdownStyleSpan(std::nullopt, s, e, args.fontSize, text));
    default:
        break;
    }

    QString tpl;
    int backOff = 0;
    const QString fence = QStringLiteral("```");
    switch (type) {
    case MarkdownType::bold:
        tpl = QStringLiteral("**") + selected + QStringLiteral("**");
        backOff = 2;
        break;
    case MarkdownType::italic:
        tpl = QLatin1Char('_') + selected + QLatin1Char('_');
        backOff = 1;
        break;
    case MarkdownType::strikethrough:
        tpl = QStringLiteral("~~") + selected + QStringLiteral("~~");
        backOff = 2;
        break;
    case MarkdownType::link:
        tpl = QLatin1Char('[') + args.selectedText + QStringLiteral("](") + args.link.value_or(args.selectedText)
              + QLatin1Char(')');
        break;
    case MarkdownType::heading:
        tpl = QString(std::max(0, args.titleSize), QLatin1Char('#')) + QLatin1Char(' ') + selected;
        break;
    case MarkdownType::list:
        tpl = prefixLines(selected, QStringLiteral("* "));
        break;
    case MarkdownType::code:
        tpl = fence + selected + fence;
        backOff = 3;
        break;
    case MarkdownType::blockquote:
        tpl = prefixLines(selected, QStringLiteral("> "));
        break;
    case MarkdownType::separator:
        tpl = QStringLiteral("\n------\n") + selected;
        break;
    case MarkdownType::image:
        tpl = QStringLiteral("![") + selected + QStringLiteral("](") + selected + QLatin1Char(')');
        backOff = 3;
        break;
    case MarkdownType::table:
        // The limits are applied here only; tableMarkdown itself takes the sizes as given and
        // writes a header even for zero rows.
        tpl = tableMarkdown(std::clamp(args.tableCols, 1, 20), std::clamp(args.tableRows, 1, 50), args.selectedText);
        backOff = 2;
        break;
    default:
        break;
    }
    return ResultMarkdown{text.left(s) + tpl + text.mid(e), int(tpl.size()), backOff};
}

int FormatMarkdown::cursorAfter(const ResultMarkdown& result, int start, int end)
{
    const int s = std::min(start, end);
    int cursor = s + result.cursorOffset;
    // For bold at an empty range at 5, the template "****" gives 5 + 4 - 2 = 7, between the
    // markers. A non-empty range leaves the cursor behind the whole template.
    if (start == end) {
        cursor -= result.backOff;
    }
    return std::clamp(cursor, 0, int(result.text.size()));
}
