/*
 * Edits alignment fences and style spans in markdown text, and reads them back for display. The
 * wrap functions clamp and order the range, reuse a fence or span that is already there instead of
 * nesting a second one, and return the new text with the selection to show. Colours and font sizes
 * pass through the same normalising helpers when written and when parsed, so both directions
 * accept the same values. Splitting turns a whole document into aligned segments and drops blank
 * ones.
 */
#include "core/markdown/markdown_edit_ops.h"

#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

// Anchored to the whole string, so the lazy body still has to stretch to a closing line at the
// very end.
const QRegularExpression& alignFence()
{
    static const QRegularExpression re(QStringLiteral("\\A:::(left|center|right)[ \\t]*\\n([\\s\\S]*?)\\n:::[ \\t]*\\z"));
    return re;
}

// Here the body ends at the first closing line, which lets one text hold several fences.
const QRegularExpression& alignFenceMultiline()
{
    static const QRegularExpression re(QStringLiteral("^:::(left|center|right)[ \\t]*\\n([\\s\\S]*?)\\n:::[ \\t]*$"),
                                       QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression& alignOpenLine()
{
    static const QRegularExpression re(QStringLiteral("\\A:::(left|center|right)[ \\t]*\\z"));
    return re;
}

const QRegularExpression& alignCloseLine()
{
    static const QRegularExpression re(QStringLiteral("\\A:::[ \\t]*\\z"));
    return re;
}

// Matches only when the span is the entire selection. The dot must match newlines too, or a span
// over several lines would be missed.
const QRegularExpression& existingStyleSpan()
{
    static const QRegularExpression re(QStringLiteral("\\A<span style=\"([^\"]+)\">(.*)</span>\\z"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression& colorForm()
{
    static const QRegularExpression re(QStringLiteral("\\A#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})\\z"));
    return re;
}

struct Line
{
    int start = 0;
    int end = 0;
    QString text;
};

struct AlignBlock
{
    int start = 0;
    int end = 0;
    QString content;
};

std::pair<int, int> orderedRange(const QString& text, int a, int b)
{
    const int n = int(text.size());
    a = std::clamp(a, 0, n);
    b = std::clamp(b, 0, n);
    return a <= b ? std::pair{a, b} : std::pair{b, a};
}

// Offsets index the original text, and end is the position of the newline: "ab\nc" gives 0 to 2
// and 3 to 4. The extra 1 skips that newline.
QList<Line> linesOf(const QString& text)
{
    QList<Line> lines;
    int start = 0;
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        lines.append(Line{start, start + int(piece.size()), piece});
        start += int(piece.size()) + 1;
    }
    return lines;
}

// Searches up from the first selected line for an opening line and down from the last for a
// closing one. The returned range includes both fence lines, while content holds only what lies
// between them.
std::optional<AlignBlock> enclosingAlignFence(const QString& text, int ls, int le)
{
    const QList<Line> lines = linesOf(text);
    auto lineOf = [&lines](int x) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].start <= x && x <= lines[i].end) {
                return i;
            }
        }
        return int(lines.size()) - 1;
    };
    const int first = lineOf(ls);
    const int last = ls < le ? lineOf(le - 1) : first;
    int open = -1;
    for (int i = first; i >= 0; --i) {
        if (alignOpenLine().match(lines[i].text).hasMatch()) {
            open = i;
            break;
        }
    }
    if (open < 0) {
        return std::nullopt;
    }
    int close = -1;
    for (int i = last; i < lines.size(); ++i) {
        if (i != open && alignCloseLine().match(lines[i].text).hasMatch()) {
            close = i;
            break;
        }
    }
    if (close < 0) {
        return std::nullopt;
    }
    QStringList content;
    for (int i = open + 1; i < close; ++i) {
        // Another opening line in between means the two ends belong to different fences. With the
        // cursor on b in ":::left\na\n:::\nb\n:::right\nc\n:::", the search pairs the first
        // opening with the last closing, and this check rejects it.
        if (alignOpenLine().match(lines[i].text).hasMatch()) {
            return std::nullopt;
        }
        content.append(lines[i].text);
    }
    return AlignBlock{lines[open].start, lines[close].end, content.join(QLatin1Char('\n'))};
}

// Covers a selection with blank lines around a fence, where the upward search starts too early to
// find the opening. Trimming exposes the fence, and its body alone is kept so that it is not
// wrapped twice.
AlignBlock alignBlockFromSelection(const QString& text, int s, int e)
{
    const QString selected = text.mid(s, e - s);
    const QRegularExpressionMatch m = alignFence().match(selected.trimmed());
    return AlignBlock{s, e, m.hasMatch() ? m.captured(2) : selected};
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

std::optional<std::pair<int, int>> trimmedBounds(const QString& text, int a, int b)
{
    while (a < b && isBlank(text.at(a))) {
        ++a;
    }
    while (b > a && isBlank(text.at(b - 1))) {
        --b;
    }
    if (a >= b) {
        return std::nullopt;
    }
    return std::pair{a, b};
}

void addSegment(QList<MarkdownAlignSegment>& out, const QString& text, int a, int b, const QString& align)
{
    if (const auto bounds = trimmedBounds(text, a, b)) {
        out.append(MarkdownAlignSegment{align, text.mid(bounds->first, bounds->second - bounds->first)});
    }
}

// Rounds halves away from zero; none outside 10 .. 48 or for NaN.
std::optional<double> wholeFontSize(double size)
{
    // NaN fails every comparison, so the range check below would let it through.
    if (std::isnan(size)) {
        return std::nullopt;
    }
    const double rounded = std::round(size);
    if (rounded < 10 || rounded > 48) {
        return std::nullopt;
    }
    return rounded;
}

} // namespace

MarkdownEditResult wrapMarkdownAlign(const QString& align, int start, int end, const QString& text)
{
    const QString word = align.trimmed().toLower();
    if (word != QLatin1String("left") && word != QLatin1String("center") && word != QLatin1String("right")) {
        return {text, start, end};
    }
    auto [s, e] = orderedRange(text, start, end);
    // Fences need lines of their own, so the range grows to whole lines. For "abc\ndef" with the
    // cursor at 5, ls is 4 and le is 7; centring writes 17 characters and selects 4 to 21.
    int ls = s;
    while (ls > 0 && text.at(ls - 1) != QLatin1Char('\n')) {
        --ls;
    }
    int le = int(text.indexOf(QLatin1Char('\n'), e));
    if (le < 0) {
        le = int(text.size());
    }
    const AlignBlock block = enclosingAlignFence(text, ls, le).value_or(alignBlockFromSelection(text, ls, le));
    const QString fenced = QStringLiteral(":::") + word + QLatin1Char('\n') + block.content + QStringLiteral("\n:::");
    const QString next = text.left(block.start) + fenced + text.mid(block.end);
    return {next, block.start, block.start + int(fenced.size())};
}

MarkdownEditResult wrapMarkdownStyleSpan(const std::optional<QString>& colorHex, int start, int end,
                                         std::optional<double> fontSize, const QString& text)
{
    auto [s, e] = orderedRange(text, start, end);
    QString inner = text.mid(s, e - s);
    std::optional<QString> color = colorHex;
    const QRegularExpressionMatch m = existingStyleSpan().match(inner);
    // Values passed in win and the old span fills in the others: adding size 14 to a span with
    // color:#FF0000 keeps the colour. The old tags are dropped from inner, so the result has one
    // span.
    if (m.hasMatch()) {
        const MarkdownInlineStyle existing = parseMarkdownInlineStyle(m.captured(1));
        if (!color) {
            color = existing.color;
        }
        if (!fontSize) {
            fontSize = existing.fontSize;
        }
        inner = m.captured(2);
    }
    const QString declarations = markdownInlineStyleAttribute(color, fontSize);
    // With no usable value left, the text and the range go back as they came, rather than gaining
    // a span with an empty style.
    if (declarations.isEmpty()) {
        return {text, start, end};
    }
    const QString open = QStringLiteral("<span style=\"") + declarations + QStringLiteral("\">");
    const QString next = text.left(s) + open + inner + QStringLiteral("</span>") + text.mid(e);
    const int innerStart = s + int(open.size());
    return {next, innerStart, innerStart + int(inner.size())};
}

QString markdownInlineStyleAttribute(const std::optional<QString>& colorHex, std::optional<double> fontSize)
{
    QStringList declarations;
    if (const auto color = normalizeMarkdownColorHex(colorHex)) {
        declarations.append(QStringLiteral("color:") + *color);
    }
    if (fontSize) {
        if (const auto size = wholeFontSize(*fontSize)) {
            declarations.append(QStringLiteral("font-size:%1px").arg(qint64(*size)));
        }
    }
    return declarations.join(QLatin1Char(';'));
}

MarkdownInlineStyle parseMarkdownInlineStyle(const QString& attribute)
{
    MarkdownInlineStyle style;
    // A later declaration replaces an earlier one of the same name, even when its value is
    // unusable and leaves none. Pieces without exactly one colon are skipped.
    for (const QString& piece : attribute.split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() != 2) {
            continue;
        }
        const QString name = parts[0].trimmed().toLower();
        QString value = parts[1].trimmed();
        if (name == QLatin1String("color")) {
            style.color = normalizeMarkdownColorHex(value);
        } else if (name == QLatin1String("font-size")) {
            if (value.endsWith(QLatin1String("px"))) {
                value.chop(2);
            }
            bool ok = false;
            const double size = value.toDouble(&ok);
            style.fontSize = ok ? wholeFontSize(size) : std::nullopt;
        }
    }
    return style;
}

std::optional<QString> normalizeMarkdownColorHex(const std::optional<QString>& value)
{
    const QString trimmed = value.value_or(QString()).trimmed();
    const QRegularExpressionMatch m = colorForm().match(trimmed);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    QString digits = m.captured(1).toUpper();
    if (digits.size() == 3) {
        // Doubles each digit of the short form, so "f0a" becomes "#FF00AA".
        digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
    }
    return QLatin1Char('#') + digits;
}

std::optional<quint32> markdownColorValue(const std::optional<QString>& value)
{
    const auto color = normalizeMarkdownColorHex(value);
    if (!color) {
        return std::nullopt;
    }
    // Puts full alpha in the top byte: "#FF0000" becomes 0xFFFF0000. The digits were checked
    // above, so the conversion cannot fail.
    const QString digits = QStringLiteral("FF") + color->mid(1);
    return digits.toUInt(nullptr, 16);
}

QList<MarkdownAlignSegment> splitMarkdownAlignBlocks(const QString& markdown)
{
    QString text = markdown;
    // Pairs go first; otherwise each "\r\n" would turn into two line breaks. The fence pattern
    // expects plain "\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QList<MarkdownAlignSegment> out;
    int p = 0;
    QRegularExpressionMatchIterator it = alignFenceMultiline().globalMatch(text);
    // p is the end of the previous fence, so text between fences becomes a "left" segment.
    // "a\n:::center\nb\n:::\nc" gives a left, b center, c left.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        addSegment(out, text, p, int(m.capturedStart(0)), QStringLiteral("left"));
        addSegment(out, text, int(m.capturedStart(2)), int(m.capturedEnd(2)), m.captured(1));
        p = int(m.capturedEnd(0));
    }
    addSegment(out, text, p, int(text.size()), QStringLiteral("left"));
    // Reached when the fences hold only blanks and nothing surrounds them: the raw text, fence
    // lines included, is then returned. A blank document still gives an empty list.
    if (out.isEmpty()) {
        addSegment(out, text, 0, int(text.size()), QStringLiteral("left"));
    }
    return out;
}
