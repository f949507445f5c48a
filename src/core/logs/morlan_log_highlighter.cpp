/*
 * Turns the text of a support log into styled runs whose texts, joined in order, give back the
 * input unchanged. highlightMorlanLog splits the text at line breaks, sends each line to one of
 * three rules (general line, call line or JSON) and appends the runs that the rule left in a fresh
 * LineBuilder. Two values travel from line to line: whether a call line is still expected after an
 * entry header, and how many JSON brackets are open. They decide the rule for the next line, so
 * lines must be handled in order.
 */
#include "core/logs/morlan_log_highlighter.h"

#include "core/logs/morlan_log_marker.h"
#include "core/text/word_char.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// Gathers the runs of one line and joins neighbours of equal role and weight, so the rules may add
// text in small pieces: "}" followed by "," ends up as one run "},". The palette is held by
// reference and must outlive the builder.
class LineBuilder {
public:
    explicit LineBuilder(const MorlanLogPalette &palette) : _palette(palette) {}

    void add(const QString &text, MorlanLogRole role, MorlanLogWeight weight = MorlanLogWeight::normal) {
        // Lets callers pass empty regex groups unchecked. A line may therefore end with no runs at
        // all, which highlightMorlanLog has to handle when it adds the line break.
        if (text.isEmpty())
            return;
        const quint32 color = _palette.color(role);
        // The colour needs no comparison, since it follows from the role.
        if (!runs.isEmpty() && runs.last().role == role && runs.last().weight == weight) {
            runs.last().text += text;
            return;
        }
        runs.append(MorlanLogRun{text, role, color, weight});
    }

    QList<MorlanLogRun> runs;

private:
    const MorlanLogPalette &_palette;
};

// The kind must stand in the first column with white space after it: "REQ x" matches, "REQUEST"
// and a bare "REQ" do not.
const QRegularExpression &headerPattern() {
    static const QRegularExpression re(QStringLiteral("^(REQ|RES|ERR|MSG)(\\s+)(.*)$"));
    return re;
}

// The greedy first group makes this find the last bracket pair, which must close the line apart
// from trailing blanks: "a [x] b [500] " splits into "a [x] b ", "[500]" and " ".
const QRegularExpression &bracketPattern() {
    static const QRegularExpression re(QStringLiteral("^(.*)(\\[[^\\]]+\\])(\\s*)$"));
    return re;
}

// Judges a line on its own, with no bracket open before it. A leading bracket or quote is enough,
// but a leading number or literal also needs a comma or closing bracket at the end: "12," counts,
// "12 items" does not.
bool countsAsJsonAtTop(const QString &line) {
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    const QString rest = line.mid(i);
    if (rest.isEmpty())
        return false;
    const QChar first = rest.at(0);
    if (first == QLatin1Char('{') || first == QLatin1Char('[') || first == QLatin1Char('}') ||
        first == QLatin1Char(']') || first == QLatin1Char('"'))
        return true;
    static const QRegularExpression scalarStart(QStringLiteral("^(true|false|null|-?\\d)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closingEnd(QStringLiteral("[,\\]}]\\s*$"));
    return scalarStart.match(rest).hasMatch() && closingEnd.match(rest).hasMatch();
}

MorlanLogRole kindRole(const QString &kind) {
    if (kind == QLatin1String("REQ"))
        return MorlanLogRole::request;
    if (kind == QLatin1String("RES"))
        return MorlanLogRole::response;
    if (kind == QLatin1String("ERR"))
        return MorlanLogRole::error;
    // The header pattern admits only four kinds, so what remains here is MSG.
    return MorlanLogRole::message;
}

// The bracket match of a line whose part before the bracket is not blank.
std::optional<QRegularExpressionMatch> statusMatch(const QString &line) {
    const QRegularExpressionMatch m = bracketPattern().match(line);
    if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
        return std::nullopt;
    return m;
}

// The order of the tests matters: a header that ends in "[500]" stays one bold run in the colour
// of its kind, because the status test comes after the header test.
void lineRule(LineBuilder &b, const QString &line) {
    if (const auto marker = morlanLogMarkerPrefix(line)) {
        b.add(*marker, MorlanLogRole::marker, MorlanLogWeight::bold);
        b.add(line.mid(marker->size()), MorlanLogRole::marker);
        return;
    }
    const QRegularExpressionMatch header = headerPattern().match(line);
    if (header.hasMatch()) {
        b.add(line, kindRole(header.captured(1)), MorlanLogWeight::bold);
        return;
    }
    if (const auto m = statusMatch(line)) {
        b.add(m->captured(1), MorlanLogRole::text);
        if (isMorlanFailureStatus(m->captured(2)))
            b.add(m->captured(2), MorlanLogRole::failStatus, MorlanLogWeight::bold);
        else
            b.add(m->captured(2), MorlanLogRole::muted, MorlanLogWeight::medium);
        b.add(m->captured(3), MorlanLogRole::text);
        return;
    }
    b.add(line, MorlanLogRole::text);
}

// Unlike in lineRule, a status that is no failure keeps the role and weight of the call, so "Get
// [0 OK]" becomes a single run and only a failure stands out.
void callLineRule(LineBuilder &b, const QString &line) {
    if (const auto m = statusMatch(line)) {
        b.add(m->captured(1), MorlanLogRole::call, MorlanLogWeight::semiBold);
        if (isMorlanFailureStatus(m->captured(2)))
            b.add(m->captured(2), MorlanLogRole::failStatus, MorlanLogWeight::bold);
        else
            b.add(m->captured(2), MorlanLogRole::call, MorlanLogWeight::semiBold);
        b.add(m->captured(3), MorlanLogRole::call);
        return;
    }
    b.add(line, MorlanLogRole::call, MorlanLogWeight::semiBold);
}

// Shows a JSON line token by token; returns its net count of opening minus
// closing brackets outside strings.
int jsonRule(LineBuilder &b, const QString &line) {
    // Goes negative when a line closes more than it opens: "}]," gives -2.
    int net = 0;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            qsizetype j = i;
            while (j < n && (line.at(j) == QLatin1Char(' ') || line.at(j) == QLatin1Char('\t')))
                ++j;
            b.add(line.mid(i, j - i), MorlanLogRole::text);
            i = j;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (line.at(j) == QLatin1Char('\\')) {
                    // Skips the escaped character too, so \" does not end the string. After a
                    // backslash at the end of the line this lands one past the end, hence the
                    // std::min below.
                    j += 2;
                } else if (line.at(j) == QLatin1Char('"')) {
                    ++j;
                    break;
                } else {
                    ++j;
                }
            }
            j = std::min(j, n);
            // Looks past blanks for a colon to tell a key from a string value. Only k moves, so
            // the blanks themselves are added by the next round of the loop.
            qsizetype k = j;
            while (k < n && (line.at(k) == QLatin1Char(' ') || line.at(k) == QLatin1Char('\t')))
                ++k;
            if (k < n && line.at(k) == QLatin1Char(':'))
                b.add(line.mid(i, j - i), MorlanLogRole::jsonKey, MorlanLogWeight::semiBold);
            else
                b.add(line.mid(i, j - i), MorlanLogRole::jsonString);
            i = j;
        } else if (c == QLatin1Char('-') || c.isDigit()) {
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = line.at(j);
                // A minus sign ends the number, but the next round starts a new one with it and
                // the builder joins the two: "1e-5" is read as "1e" and "-5" and shown as one run.
                if (!(d.isDigit() || d == QLatin1Char('.') || d == QLatin1Char('e') || d == QLatin1Char('E') ||
                      d == QLatin1Char('+')))
                    break;
                ++j;
            }
            b.add(line.mid(i, j - i), MorlanLogRole::jsonNumber);
            i = j;
        } else {
            bool literal = false;
            for (const QLatin1String word : {QLatin1String("true"), QLatin1String("false"), QLatin1String("null")}) {
                if (QStringView(line).mid(i).startsWith(word)) {
                    const qsizetype end = i + word.size();
                    // Accepts the word only at the end of the line or before a character that
                    // isWordChar refuses. Otherwise its letters go out one at a time as plain
                    // text.
                    if (end >= n || !isWordChar(line.at(end))) {
                        b.add(line.mid(i, word.size()), MorlanLogRole::jsonLiteral, MorlanLogWeight::semiBold);
                        i = end;
                        literal = true;
                        break;
                    }
                }
            }
            // The break above leaves only the word loop. Without this continue, the first letter
            // would be added a second time and the character after the literal skipped.
            if (literal)
                continue;
            if (QStringView(u"{}[],:").contains(c)) {
                if (c == QLatin1Char('{') || c == QLatin1Char('['))
                    ++net;
                else if (c == QLatin1Char('}') || c == QLatin1Char(']'))
                    --net;
                b.add(QString(c), MorlanLogRole::jsonPunctuation);
            } else {
                b.add(QString(c), MorlanLogRole::text);
            }
            ++i;
        }
    }
    return net;
}

} // namespace

// Strips one bracket from each end if present, then tries an HTTP code and after that a few word
// stems. "[500]" passes the first test; "[16 UNAUTHENTICATED]" fails it and is caught by "unauth".
bool isMorlanFailureStatus(const QString &bracketed) {
    QString inner = bracketed;
    if (inner.startsWith(QLatin1Char('[')))
        inner.remove(0, 1);
    if (inner.endsWith(QLatin1Char(']')))
        inner.chop(1);
    inner = inner.trimmed();
    // The word boundary keeps longer numbers such as "5000" from counting as a 5xx code.
    static const QRegularExpression httpFailure(QStringLiteral("^[45]\\d\\d\\b"));
    if (httpFailure.match(inner).hasMatch())
        return true;
    const QString lower = inner.toLower();
    for (const char *word : {"error", "fail", "unauth", "denied", "invalid"}) {
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

QList<MorlanLogRun> highlightMorlanLog(const QString &text, const MorlanLogPalette &palette) {
    if (!isMorlanHighlightableLog(text))
        return {MorlanLogRun{text, MorlanLogRole::text, palette.text, MorlanLogWeight::normal}};

    QList<MorlanLogRun> runs;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Set by a header and cleared by the first line after it, whether that is blank, a call or
    // JSON. While it is true, depth is 0.
    bool callExpected = false;
    int depth = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        LineBuilder b(palette);
        const bool isHeader = headerPattern().match(line).hasMatch();
        const bool isMarker = parseMorlanLogMarker(line).has_value();
        // A new entry starts outside JSON, so a body whose brackets were never closed cannot
        // colour the entries after it. This must come before json is computed from depth.
        if (isHeader || isMarker)
            depth = 0;
        const bool json = depth >= 1 || countsAsJsonAtTop(line);

        if (isHeader || isMarker) {
            lineRule(b, line);
            callExpected = isHeader;
        } else {
            bool shown = false;
            if (callExpected) {
                // A blank line ends the wait for a call but is not shown yet; it still passes
                // through the rules below.
                if (line.trimmed().isEmpty()) {
                    callExpected = false;
                } else if (!json) {
                    callLineRule(b, line);
                    callExpected = false;
                    shown = true;
                }
            }
            if (!shown) {
                if (json) {
                    // The lower bound absorbs surplus closing brackets: a stray "}" at depth 0
                    // leaves 0 rather than -1, so a later "{" still opens a level.
                    depth = std::clamp(depth + jsonRule(b, line), 0, 999);
                    callExpected = false;
                } else {
                    lineRule(b, line);
                }
            }
        }

        // Puts back the line break that split() removed. An empty line has no run to extend and
        // gets one of its own; the last line gets no break, so "a\n" yields just the run "a\n".
        if (index + 1 < lines.size()) {
            if (b.runs.isEmpty())
                b.runs.append(MorlanLogRun{QStringLiteral("\n"), MorlanLogRole::text, palette.text,
                                           MorlanLogWeight::normal});
            else
                b.runs.last().text += QLatin1Char('\n');
        }
        runs.append(b.runs);
    }
    return runs;
}
