/*
 * Finds task-list markers line by line and flips one of them in place. Toggling scans the text
 * anew on each call, so an index counts the markers of the very text passed with it. The link
 * check stands apart from both and decides by the URL's scheme.
 */
#include "core/markdown/markdown_task_list.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QRegularExpression& taskListLinePattern()
{
    static const QRegularExpression re(QStringLiteral("\\A(?:[-+*]|\\d+[.)])\\s+\\[(?: |x|X)\\]"));
    return re;
}

} // namespace

QList<int> markdownTaskListMarkerPositions(const QString& text)
{
    QList<int> positions;
    qsizetype offset = 0;
    const qsizetype n = text.size();
    // The bound includes n, so an empty text or one ending in a newline gets a last empty line,
    // which holds no marker.
    while (offset <= n) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), offset);
        if (lineEnd < 0) {
            lineEnd = n;
        }
        QStringView line = QStringView(text).mid(offset, lineEnd - offset);
        QStringView rest = line;
        if (rest.endsWith(QLatin1Char('\r'))) {
            rest.chop(1);
        }
        auto dropLeadingSpace = [](QStringView v) {
            qsizetype i = 0;
            while (i < v.size() && v.at(i).isSpace()) {
                ++i;
            }
            return v.mid(i);
        };
        rest = dropLeadingSpace(rest);
        while (rest.startsWith(QLatin1Char('>'))) {
            rest = dropLeadingSpace(rest.mid(1));
        }
        if (!rest.isEmpty() && taskListLinePattern().match(rest).hasMatch()) {
            // Only spaces, quote signs and the bullet or number can precede the marker, so the
            // line's first bracket is its own: "> - [ ] a" starting at offset 10 gives 14.
            positions.append(int(offset + line.indexOf(QLatin1Char('['))));
        }
        offset = lineEnd + 1;
    }
    return positions;
}

std::optional<QString> toggleMarkdownTaskList(const QString& text, int index)
{
    const QList<int> positions = markdownTaskListMarkerPositions(text);
    if (index < 0 || index >= positions.size()) {
        return std::nullopt;
    }
    const int p = positions[index];
    if (p + 2 >= text.size()) {
        return std::nullopt;
    }
    const QChar mark = text.at(p + 1);
    const QChar next = (mark == QLatin1Char('x') || mark == QLatin1Char('X')) ? QLatin1Char(' ') : QLatin1Char('x');
    QString out = text;
    // Three characters replace three, so the offsets of the other markers stay valid.
    out.replace(p, 3, QLatin1Char('[') + QString(next) + QLatin1Char(']'));
    return out;
}

bool isSafeBroadcastMarkdownLink(const QString& target)
{
    const QString trimmed = target.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    // A relative target has an empty scheme and is refused below.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}
