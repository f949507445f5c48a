/*
 * Gathers the two sides of a key check: the keys written in C++ sources and the texts JSON files
 * hold for them. Source text goes through regular expressions into a Scan of marked keys, faulty
 * lookups and key-shaped literals. JSON goes through a parser into Texts, which receives only
 * entries complete in both languages. A separate reader walks the raw JSON bytes, because a parsed
 * object no longer shows that a key was written twice. Faults are mostly appended to lists the
 * caller owns, so one run can cover many files.
 */
#include "asset_check.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <algorithm>

namespace assetcheck {

namespace {

int lineOf(const QString &text, qsizetype offset) {
    return int(text.left(offset).count(QLatin1Char('\n'))) + 1;
}

KeyKind kindOf(QStringView marker) {
    if (marker == u"ERR_KEY")
        return KeyKind::error;
    if (marker == u"EVENT_KEY")
        return KeyKind::event;
    // TR_KEY ends here, and so would a marker added to the pattern in scanText without a branch of
    // its own above.
    return KeyKind::translation;
}

// A missing member reads as an undefined value, which is not a string, so it fails here just as a
// number or "  " does.
bool nonEmptyText(const QJsonValue &value) {
    return value.isString() && !value.toString().trimmed().isEmpty();
}

// The string literals of one line of code, up to a "//" comment outside
// them, with their offsets in the line.
QList<std::pair<QString, qsizetype>> literalsOf(const QString &line) {
    QList<std::pair<QString, qsizetype>> out;
    // The offset of the opening quote while inside a string, -1 outside one.
    qsizetype start = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (start >= 0) {
            // The character after a backslash is stepped over, so \" does not end the string. The
            // escape itself stays in the stored text as written.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"')) {
                // The stored offset is that of the opening quote, so the part of the line left of
                // it ends with whatever the literal was passed to. scanText relies on this to see
                // a marker.
                out.append({line.mid(start + 1, i - start - 1), start});
                start = -1;
            }
        } else if (c == QLatin1Char('\'')) {
            // A character literal: '"' or '\'' is no string.
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + (line.mid(i + 1, 1) == u"\\" ? 3 : 2));
            // The search for the closing quote starts two places on, or three after a backslash,
            // so the quoted character is not taken for the end. For '\'' the opening quote is at 0
            // and the closing one is found at 3. When none is found the result is -1 and the scan
            // goes on with the next character.
            if (end > i)
                i = end;
        } else if (c == QLatin1Char('"')) {
            start = i;
        } else if (c == QLatin1Char('/') && line.mid(i, 2) == u"//") {
            break;
        }
    }
    // A string still open at the end of the line is dropped.
    return out;
}

} // namespace

// Works in two passes: markers holding a literal are matched over the whole text, and the other
// reports are made line by line. Results are appended, so one Scan can be passed along for many
// files. The patterns are static and so compiled once.
void scanText(const QString &text, const QString &fileName, Scan &scan) {
    // A marker around one string literal.
    static const QRegularExpression marked(
        QStringLiteral(R"re(\b(TR_KEY|ERR_KEY|EVENT_KEY)\(\s*"((?:[^"\\\n]|\\.)*)"\s*\))re"));
    // A marker around anything else (a variable, a built text).
    static const QRegularExpression markedOther(QStringLiteral(R"(\b(TR_KEY|ERR_KEY|EVENT_KEY)\((?!\s*"))"));
    // A lookup given a literal directly: the literal is a key the check
    // cannot tell from data, so it must carry a marker.
    static const QRegularExpression unmarked(QStringLiteral(
        R"re((?:\b(?:tr|translate|translateVariant|kitTranslate|kitTranslateIfKey|kitKeyLabel|showEvent|)re"
        R"re(resolveEvent|textByErrorKey|eventByKey|MyText)|::key)\(\s*(?:QStringLiteral\(|QLatin1String\(|)re"
        R"re(QString::fromUtf8\(|QString::fromLatin1\(|u)?")re"));

    // The same key marked in two places gives two entries, since each place needs its own report.
    for (auto it = marked.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        scan.keys.append({kindOf(m.capturedView(1)), m.captured(2),
                          fileName + QLatin1Char(':') + QString::number(lineOf(text, m.capturedStart()))});
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The definition of a marker wraps a parameter, as in TR_KEY(key), and would otherwise be
        // reported as a marker without a literal.
        if (line.trimmed().startsWith(QLatin1String("#define")) || line.trimmed().startsWith(QLatin1String("//")))
            continue;
        const QString where = fileName + QLatin1Char(':') + QString::number(i + 1);
        if (markedOther.match(line).hasMatch())
            scan.problems << where + QStringLiteral(": a key marker holds no string literal: ") + line.trimmed();
        if (unmarked.match(line).hasMatch())
            scan.problems << where + QStringLiteral(": a key looked up without TR_KEY/ERR_KEY/EVENT_KEY: ") +
                                 line.trimmed();
        // These lines are excused only from the search for key-shaped literals. The two reports
        // above have already run, so "// not a key" does not silence a direct lookup.
        if (line.trimmed().startsWith(QLatin1String("#include")) || line.trimmed().endsWith(QLatin1String("// not a key")))
            continue;
        // At least one "_" or "." must join the words: "app_name" and "scan_01.pdf" fit, while
        // "archive" and "Plain text" do not.
        static const QRegularExpression keyShaped(QStringLiteral(R"(^[a-z][a-z0-9]*([_.][a-z0-9]+)+$)"));
        static const QRegularExpression markerBefore(QStringLiteral(R"(\b(TR_KEY|ERR_KEY|EVENT_KEY)\(\s*$)"));
        for (const auto &[literal, offset] : literalsOf(line)) {
            // Decided for each literal, not for the line. In TR_KEY("app_name") +
            // QLatin1String("root.load.failed") the text before the first literal ends in
            // "TR_KEY(" and it is skipped, while the second is recorded.
            if (keyShaped.match(literal).hasMatch() && !markerBefore.match(line.left(offset)).hasMatch())
                scan.unmarked.append({literal, where});
        }
    }
}

Scan scanSources(const QString &srcDir) {
    Scan scan;
    QStringList files;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory walk promises no order; sorting keeps the reports the same from run to run.
    files.sort();
    // Paths are given from the parent of the source folder, so they keep the folder's own name, as
    // in "src/ui/a.cpp".
    const QDir base(srcDir + QStringLiteral("/.."));
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            scan.problems << path + QStringLiteral(": cannot be read");
            // One unreadable file becomes a problem and the others are still scanned.
            continue;
        }
        scanText(QString::fromUtf8(f.readAll()), base.relativeFilePath(path), scan);
    }
    return scan;
}

// The object is assigned only on success; after false it holds what the caller had in it, and the
// reason has been added to the problems.
bool readObject(const QString &path, QJsonObject &object, QStringList &problems) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        problems << path + QStringLiteral(": cannot be read");
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        problems << path + QStringLiteral(": not JSON (") + error.errorString() + QStringLiteral(" at offset ") +
                        QString::number(error.offset) + QLatin1Char(')');
        return false;
    }
    if (!doc.isObject()) {
        problems << path + QStringLiteral(": not a JSON object");
        return false;
    }
    object = doc.object();
    return true;
}

// Finds only where keys and values begin and end, and leaves their decoding to Qt's JSON parser.
// The position and the line number must move together, so both change in advanceTo alone. On false
// the list may already hold the entries read before the fault.
bool writtenEntries(const QByteArray &json, QList<WrittenEntry> &entries) {
    const qsizetype n = json.size();
    qsizetype i = 0;
    int line = 1;
    // Goes forward only: the newlines between the current position and the target are added to the
    // line number, so the target must not lie behind it.
    const auto advanceTo = [&](qsizetype to) {
        line += int(std::count(json.cbegin() + i, json.cbegin() + to, '\n'));
        i = to;
    };
    const auto skipSpace = [&] {
        qsizetype j = i;
        while (j < n && (json[j] == ' ' || json[j] == '\n' || json[j] == '\r' || json[j] == '\t'))
            ++j;
        advanceTo(j);
    };
    // The index just past the string that opens at `from`, or -1.
    const auto stringEnd = [&](qsizetype from) -> qsizetype {
        // In "a\"b" the backslash at 2 makes the loop pass the quote at 3, and the quote at 5 ends
        // the string, giving 6.
        for (qsizetype j = from + 1; j < n; ++j) {
            if (json[j] == '\\')
                ++j;
            else if (json[j] == '"')
                return j + 1;
        }
        return -1;
    };
    // The index of the "," or "}" that ends the value starting at `from`, or -1.
    const auto valueEnd = [&](qsizetype from) -> qsizetype {
        // Commas count only outside nested brackets. In [1, {"y": "}"}], the first comma is met at
        // depth 1 and passed, the brace in the text is jumped over with its string, and the last
        // comma is met at depth 0 and ends the value.
        int depth = 0;
        for (qsizetype j = from; j < n; ++j) {
            const char c = json[j];
            if (c == '"') {
                const qsizetype end = stringEnd(j);
                if (end < 0)
                    return -1;
                // The loop's own step then lands just past the closing quote.
                j = end - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // A closing bracket at depth 0 was not opened by this value, so it belongs to what
                // surrounds it.
                if (depth == 0)
                    return j;
                --depth;
            } else if (c == ',' && depth == 0) {
                return j;
            }
        }
        return -1;
    };
    // The piece is wrapped in brackets so that a bare text or number forms a whole document. The
    // size test turns away an absent value: {"a": } yields an empty list.
    const auto parsed = [](const QByteArray &text, QJsonValue &value) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson('[' + text + ']', &error);
        if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
            return false;
        value = doc.array().at(0);
        return true;
    };

    skipSpace();
    if (i >= n || json[i] != '{')
        return false;
    advanceTo(i + 1);
    skipSpace();
    // An empty object is valid and has no entries; the loop below would demand a key.
    if (i < n && json[i] == '}')
        return true;
    while (i < n) {
        skipSpace();
        if (i >= n || json[i] != '"')
            return false;
        const qsizetype keyEnd = stringEnd(i);
        QJsonValue key;
        if (keyEnd < 0 || !parsed(json.mid(i, keyEnd - i), key))
            return false;
        // Taken before the position moves on, so a value spread over several lines is still
        // reported at its key.
        const int keyLine = line;
        advanceTo(keyEnd);
        skipSpace();
        if (i >= n || json[i] != ':')
            return false;
        advanceTo(i + 1);
        const qsizetype end = valueEnd(i);
        QJsonValue value;
        if (end < 0 || !parsed(json.mid(i, end - i), value))
            return false;
        entries.append({key.toString(), value, keyLine});
        advanceTo(end);
        // valueEnd has returned an index inside the text, so this read needs no bound check.
        if (json[i] == '}')
            return true;
        advanceTo(i + 1);
    }
    // Reached when the text ends right after a comma, before the closing brace.
    return false;
}

void checkOneTextPerKey(const QString &name, const QByteArray &json, Definitions &seen, QStringList &problems) {
    QList<WrittenEntry> entries;
    if (!writtenEntries(json, entries)) {
        problems << name + QStringLiteral(": not a JSON object");
        return;
    }
    for (const WrittenEntry &entry : entries) {
        const QString where = name + QLatin1Char(':') + QString::number(entry.line);
        const auto it = seen.constFind(entry.key);
        if (it == seen.constEnd()) {
            // The first text stays the reference; later ones are compared with it and never
            // replace it, also across files when the caller passes the same map on.
            seen.insert(entry.key, {entry.value, where});
            continue;
        }
        // Values are compared as parsed, so other spacing or another order of members is no second
        // text.
        if (it->first != entry.value) {
            const auto text = [](const QJsonValue &v) {
                // A QJsonDocument holds a list or an object, so the value is put in a list and the
                // two brackets are cut off: ["x"] becomes "x".
                return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
            };
            problems << where + QStringLiteral(": \"") + entry.key + QStringLiteral("\" is given ") + text(entry.value) +
                            QStringLiteral(" here and ") + text(it->first) + QStringLiteral(" at ") + it->second +
                            QStringLiteral(" (the program keeps one of them)");
        }
    }
}

namespace {

// A key without its last word, or an empty text when it has too few words.
QString stemOf(const QString &key) {
    // A dot is tried first and needs only two words: "issues.created" gives "issues.". Without
    // dots there must be two underscores, so "ws_kept_key" gives "ws_kept_" while "full_name"
    // gives nothing. The separator stays in the stem.
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        return key.left(dot + 1);
    if (key.count(QLatin1Char('_')) >= 2)
        return key.left(key.lastIndexOf(QLatin1Char('_')) + 1);
    return {};
}

} // namespace

QSet<QString> keyStems(const QStringList &keys) {
    QSet<QString> stems;
    for (const QString &key : keys) {
        const QString stem = stemOf(key);
        if (!stem.isEmpty())
            stems.insert(stem);
    }
    return stems;
}

// Also true of a literal that is itself one of the keys, so a caller looking for forgotten keys
// has to rule out the known ones first.
bool looksLikeKeyOf(const QString &literal, const QSet<QString> &stems) {
    const QString stem = stemOf(literal);
    return !stem.isEmpty() && stems.contains(stem);
}

void checkTranslationFile(const QString &name, const QJsonObject &object, Texts &texts, QStringList &problems) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString where = name + QStringLiteral(": \"") + it.key() + QStringLiteral("\"");
        QHash<QString, QString> entry;
        if (it.value().isObject()) {
            const QJsonObject o = it.value().toObject();
            for (auto m = o.begin(); m != o.end(); ++m) {
                // Such a member is reported but does not keep the entry out of the texts when "en"
                // and "ru" are good.
                if (!m.value().isString())
                    problems << where + QStringLiteral(": member \"") + m.key() + QStringLiteral("\" is not a text");
            }
            for (const char *code : {"en", "ru"}) {
                const QJsonValue v = o.value(QLatin1String(code));
                if (nonEmptyText(v))
                    entry.insert(QLatin1String(code), v.toString());
                else
                    problems << where + QStringLiteral(": no \"") + QLatin1String(code) + QStringLiteral("\" text");
            }
        } else if (it.value().isArray()) {
            const QJsonArray a = it.value().toArray();
            // Elements after the second are allowed and ignored.
            if (a.size() >= 2 && nonEmptyText(a.at(0)) && nonEmptyText(a.at(1))) {
                entry.insert(QStringLiteral("en"), a.at(0).toString());
                entry.insert(QStringLiteral("ru"), a.at(1).toString());
            } else {
                problems << where + QStringLiteral(": a list needs the English and the Russian text");
            }
        } else {
            problems << where + QStringLiteral(": neither an object of texts nor a list");
        }
        // Two members mean both languages were found. An incomplete entry is left out, so a source
        // that uses its key is reported as well.
        if (entry.size() == 2)
            texts.insert(it.key(), entry);
    }
}

void checkCatalogFile(const QString &name, const QJsonObject &object, bool events, Texts &texts,
                      QStringList &problems) {
    static const QRegularExpression dotted(QStringLiteral(R"(^[a-z0-9_]+(\.[a-z0-9_]+)+$)"));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString where = name + QStringLiteral(": \"") + it.key() + QStringLiteral("\"");
        // A badly shaped key is reported and its entry is still checked, so one entry can give
        // several problems.
        if (!dotted.match(it.key()).hasMatch())
            problems << where + QStringLiteral(": a message key is dotted lower-case words");
        if (!it.value().isObject()) {
            problems << where + QStringLiteral(": not an object (the program skips it)");
            continue;
        }
        const QJsonObject o = it.value().toObject();
        QHash<QString, QString> entry;
        for (const char *code : {"en", "ru"}) {
            const QJsonValue v = o.value(QLatin1String(code));
            if (nonEmptyText(v))
                entry.insert(QLatin1String(code), v.toString());
            else
                problems << where + QStringLiteral(": no \"") + QLatin1String(code) + QStringLiteral("\" text");
        }
        // "view" is required, and the text "true" does not pass for it. "stat" may be absent and
        // is compared without regard to case.
        if (events) {
            const QJsonValue view = o.value(QStringLiteral("view"));
            if (!view.isBool())
                problems << where + QStringLiteral(": \"view\" must be true or false");
            const QJsonValue stat = o.value(QStringLiteral("stat"));
            static const QStringList stats = {QStringLiteral("info"), QStringLiteral("warn"), QStringLiteral("warning")};
            if (!stat.isUndefined() && !(stat.isString() && stats.contains(stat.toString().toLower())))
                problems << where + QStringLiteral(": \"stat\" must be \"info\" or \"warn\"");
        }
        if (entry.size() == 2)
            texts.insert(it.key(), entry);
    }
}

// Stops at the first fault, unlike the other file checks. Within a bit "en" comes before "ru" and
// "name" before "description", which decides the message given when several things are wrong.
QString permissionFault(const QString &fileName, const QJsonObject &object) {
    if (object.isEmpty())
        return fileName + QStringLiteral(" is empty");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &k = it.key();
        bool numeric = false;
        const int bit = k.toInt(&numeric);
        // Writing the number back rejects other spellings of it: "01" reads as 1, which is written
        // "1". "-1" survives that and is caught by the range.
        if (!numeric || QString::number(bit) != k || bit < 0 || bit > 63)
            return QStringLiteral("ACL key must be numeric bit value: ") + k;
        if (!it.value().isObject())
            return QStringLiteral("ACL bit ") + k + QStringLiteral(" must be an object");
        const QJsonObject entry = it.value().toObject();
        for (const char *code : {"en", "ru"}) {
            const QString l = QLatin1String(code);
            if (!entry.value(l).isObject())
                return QStringLiteral("ACL bit ") + k + QStringLiteral(" must contain \"") + l + QStringLiteral("\" object");
            const QJsonObject texts = entry.value(l).toObject();
            if (!nonEmptyText(texts.value(QStringLiteral("name"))))
                return QStringLiteral("ACL bit ") + k + QStringLiteral(" locale \"") + l +
                       QStringLiteral("\" must contain non-empty \"name\"");
            if (!nonEmptyText(texts.value(QStringLiteral("description"))))
                return QStringLiteral("ACL bit ") + k + QStringLiteral(" locale \"") + l +
                       QStringLiteral("\" must contain non-empty \"description\"");
        }
    }
    return {};
}

} // namespace assetcheck
