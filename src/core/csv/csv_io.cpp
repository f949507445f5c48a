#include "core/csv/csv_io.h"

#include "core/text/code_pages.h"

#include <QLocale>

#include <array>
#include <cstring>
#include <optional>

namespace {

// One line of cells, read as spreadsheets read it: a double quote opens a
// quoted cell only as the cell's first character and is an ordinary
// character anywhere else. Inside a quoted cell a doubled quote stands for
// one and a single one ends the quoted part; what follows it up to the
// separator still belongs to the cell. `onChar` gets the characters of a
// cell, `onEnd` the end of each cell.
template <typename OnChar, typename OnEnd>
void walkRow(QStringView line, QChar separator, OnChar &&onChar, OnEnd &&onEnd) {
    qsizetype i = 0;
    for (;;) {
        if (i < line.size() && line[i] == u'"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != u'"') {
                    onChar(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == u'"') {
                    onChar(u'"');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        for (; i < line.size() && line[i] != separator; ++i)
            onChar(line[i]);
        onEnd();
        if (i >= line.size())
            return;
        ++i;
    }
}

// How many times the separator ends a cell of the line.
qsizetype countSeparators(QStringView line, QChar separator) {
    qsizetype cells = 0;
    walkRow(line, separator, [](QChar) {}, [&] { ++cells; });
    return cells - 1;
}

QString quotedIfNeeded(const QString &cell) {
    for (const QChar c : cell) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return u'"' + QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }
    return cell;
}

enum class Encoding { Utf8, Cp1251 };

// The UTF-8 form of each Windows-1251 byte from 0x80 up.
struct Cp1251ToUtf8 {
    std::array<std::array<char, 4>, 128> bytes{};
    std::array<unsigned char, 128> sizes{};
};

const Cp1251ToUtf8 &cp1251ToUtf8() {
    static const Cp1251ToUtf8 table = [] {
        Cp1251ToUtf8 t;
        for (int b = 0; b < 128; ++b) {
            const char byte = char(0x80 + b);
            const QByteArray utf8 = CodePages::decodeCp1251(QByteArrayView(&byte, 1)).toUtf8();
            t.sizes[b] = static_cast<unsigned char>(utf8.size());
            std::memcpy(t.bytes[b].data(), utf8.constData(), size_t(utf8.size()));
        }
        return t;
    }();
    return table;
}

// The length of the well-formed UTF-8 sequence at `p` (a byte of 0x80 or
// more), 0 when there is none; two-byte ones, all of Cyrillic, checked here.
inline int utf8Length(const unsigned char *p, const unsigned char *end) {
    if (p[0] >= 0xC2 && p[0] < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80)
        return 2;
    return CodePages::utf8SequenceLength(p, end);
}

// The text of a line of the file's top, or nothing when the file is read as
// UTF-8 and the line is not.
template <Encoding E>
std::optional<QString> decodeLine(QByteArrayView bytes) {
    if constexpr (E == Encoding::Utf8) {
        if (!CodePages::isValidUtf8(bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes);
    } else {
        return CodePages::decodeCp1251(bytes);
    }
}

// Lines of the bytes: each ends at LF, CR LF or a lone CR; bytes that end
// with a line end end with an empty line.
struct LineReader {
    QByteArrayView data;
    qsizetype position = 0;

    bool next(QByteArrayView &line) {
        if (position > data.size())
            return false;
        qsizetype end = position;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        line = data.sliced(position, end - position);
        position = end + 1;
        if (end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n')
            ++position;
        return true;
    }
};

// Rewrites the records after the header line straight from the file's
// bytes into the normalised form, in one pass and in place: "," between
// cells, LF between records and for every line break inside a cell, a cell
// quoted (its quotes doubled) when it holds ",", a double quote or a line
// break. Each byte becomes at most two bytes of output when the file is
// UTF-8 and at most three when it is Windows-1251, plus a few at the end.
template <Encoding E>
class RecordWriter {
public:
    static constexpr qsizetype kGrowth = E == Encoding::Utf8 ? 2 : 3;

    // `keep`: the cells of a record written (the rest are read and left
    // out); 0 for all.
    RecordWriter(QByteArrayView records, char separator, char *out, qsizetype keep = 0)
        : _p(reinterpret_cast<const unsigned char *>(records.data())), _end(_p + records.size()),
          _separator(static_cast<unsigned char>(separator)), _out(out), _keep(keep) {
        _kinds.fill(Plain);
        for (int b = 0x80; b < 0x100; ++b)
            _kinds[b] = Wide;
        _kinds['"'] = Quoting;
        _kinds[','] = Quoting;
        _kinds['\r'] = Stop;
        _kinds['\n'] = Stop;
        _kinds[_separator] = Stop;
    }

    // Writes every record, each after an LF; returns the end of the output,
    // or nullptr when the file is read as UTF-8 and is not.
    char *run() {
        do
            *_out++ = '\n';
        while (record());
        return _notUtf8 ? nullptr : _out;
    }

private:
    enum Kind : unsigned char { Plain, Quoting, Stop, Wide };

    // One record; true when a line end closed it. A record of one empty
    // quoted cell is a row of one empty cell, not an empty line.
    bool record() {
        const char *const start = _out;
        char *cut = nullptr; // where the cells left out begin
        for (qsizetype cells = 1;; ++cells) {
            const bool quoted = _p < _end && *_p == '"';
            if (quoted)
                quotedCell();
            else
                plainCell();
            if (cells == 1 && quoted && _out == start && (_p == _end || *_p != _separator)) {
                *_out++ = '"';
                *_out++ = '"';
            }
            if (_p == _end) {
                if (cut)
                    _out = cut;
                return false;
            }
            const unsigned char c = *_p++;
            if (c == _separator) {
                if (cells == _keep)
                    cut = _out;
                *_out++ = ',';
                continue;
            }
            if (c == '\r' && _p < _end && *_p == '\n')
                ++_p;
            if (cut)
                _out = cut;
            return true;
        }
    }

    // Moves over unquoted text up to the separator or a line end; `quoting`
    // is set when the text holds "," or a double quote.
    const unsigned char *skipPlain(bool &quoting) {
        const unsigned char *start = _p;
        for (; _p < _end; ++_p) {
            const Kind kind = _kinds[*_p];
            if (kind == Plain)
                continue;
            if (kind == Stop)
                break;
            if (kind == Quoting) {
                quoting = true;
            } else if constexpr (E == Encoding::Utf8) {
                const int length = utf8Length(_p, _end);
                if (length == 0) {
                    stopNotUtf8();
                    break;
                }
                _p += length - 1;
            }
        }
        return start;
    }

    // Copies bytes already walked, doubling quotes and re-encoding.
    void copy(const unsigned char *from, const unsigned char *to) {
        for (; from < to; ++from)
            put(*from);
    }

    void put(unsigned char c) {
        if (c == '"') {
            *_out++ = '"';
            *_out++ = '"';
        } else if (E == Encoding::Cp1251 && c >= 0x80) {
            const Cp1251ToUtf8 &table = cp1251ToUtf8();
            std::memcpy(_out, table.bytes[c - 0x80].data(), 4);
            _out += table.sizes[c - 0x80];
        } else {
            *_out++ = char(c);
        }
    }

    void plainCell() {
        bool quoting = false;
        const unsigned char *start = skipPlain(quoting);
        if (!quoting && E == Encoding::Utf8) {
            std::memcpy(_out, start, size_t(_p - start));
            _out += _p - start;
            return;
        }
        if (quoting)
            *_out++ = '"';
        copy(start, _p);
        if (quoting)
            *_out++ = '"';
    }

    // A cell that opens with a quote. Its text is written one byte after
    // the cell's start, where the opening quote goes when the output needs
    // one; otherwise the text moves back by that byte.
    void quotedCell() {
        ++_p;
        char *const cell = _out++;
        bool quoting = false;
        while (_p < _end) {
            const unsigned char c = *_p;
            if (c == '"') {
                if (_p + 1 < _end && _p[1] == '"') {
                    put('"');
                    quoting = true;
                    _p += 2;
                    continue;
                }
                ++_p;
                const unsigned char *rest = skipPlain(quoting);
                copy(rest, _p);
                break;
            }
            if (c == '\r' || c == '\n') {
                *_out++ = '\n';
                quoting = true;
                ++_p;
                if (c == '\r' && _p < _end && *_p == '\n')
                    ++_p;
                continue;
            }
            if (c == ',')
                quoting = true;
            if (E == Encoding::Utf8 && c >= 0x80) {
                const int length = utf8Length(_p, _end);
                if (length == 0) {
                    stopNotUtf8();
                    break;
                }
                std::memcpy(_out, _p, size_t(length));
                _out += length;
                _p += length;
                continue;
            }
            put(c);
            ++_p;
        }
        if (quoting) {
            *cell = '"';
            *_out++ = '"';
        } else {
            std::memmove(cell, cell + 1, size_t(_out - cell - 1));
            --_out;
        }
    }

    void stopNotUtf8() {
        _notUtf8 = true;
        _p = _end;
    }

    const unsigned char *_p;
    const unsigned char *const _end;
    const unsigned char _separator;
    char *_out;
    const qsizetype _keep;
    bool _notUtf8 = false;
    std::array<Kind, 256> _kinds;
};

// The normalised file read in the given encoding; nothing when that is UTF-8
// and the bytes are not.
template <Encoding E>
std::optional<CsvImportResult> normalizeAs(const QStringList &canonicalHeaders, const QHash<QString, QString> &aliases,
                                           const QStringList &extraColumns, QByteArrayView data) {
    if (E == Encoding::Utf8 && data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3); // a byte-order mark as the text's first character

    LineReader lines{data};
    QString line;
    int lineNumber = 0;
    bool notUtf8 = false;
    auto readLine = [&] {
        QByteArrayView bytes;
        if (!lines.next(bytes))
            return false;
        ++lineNumber;
        std::optional<QString> text = decodeLine<E>(bytes);
        if (!text) {
            notUtf8 = true;
            return false;
        }
        line = std::move(*text);
        return true;
    };

    // The first line may declare the separator.
    std::optional<QChar> declared;
    bool haveLine = readLine();
    const QString first = line.trimmed();
    if (haveLine && first.size() >= 5 && first.left(4).toLower() == u"sep=") {
        declared = first[4];
        haveLine = readLine();
    }
    while (haveLine && line.trimmed().isEmpty())
        haveLine = readLine();
    if (notUtf8)
        return std::nullopt;
    if (!haveLine)
        throw CsvFormatException(CsvFormatException::emptyKey);
    const QString header = line.trimmed();
    const QByteArrayView records = data.sliced(qMin(lines.position, data.size()));

    QChar separator;
    if (declared && (*declared == u';' || *declared == u','))
        separator = *declared;
    else
        separator = countSeparators(header, u';') > countSeparators(header, u',') ? u';' : u',';

    const QStringList fields = CsvIo::splitRow(header, separator);
    const bool withExtra = !extraColumns.isEmpty() && fields.size() == canonicalHeaders.size() + extraColumns.size();
    const QStringList expected = withExtra ? canonicalHeaders + extraColumns : canonicalHeaders;
    bool matches = fields.size() == expected.size();
    for (qsizetype i = 0; matches && i < fields.size(); ++i) {
        const QString trimmed = fields[i].trimmed();
        matches = aliases.value(trimmed.toLower(), trimmed) == expected[i];
    }
    if (!matches) {
        if (E == Encoding::Utf8 && !CodePages::isValidUtf8(records))
            return std::nullopt;
        throw CsvFormatException(CsvFormatException::invalidHeaderKey);
    }

    QStringList headerCells;
    for (const QString &cell : canonicalHeaders)
        headerCells.append(quotedIfNeeded(cell));
    const QByteArray headerLine = headerCells.join(u',').toUtf8();

    QByteArray out(headerLine.size() + RecordWriter<E>::kGrowth * records.size() + 8, Qt::Uninitialized);
    std::memcpy(out.data(), headerLine.constData(), size_t(headerLine.size()));
    char *end = out.data() + headerLine.size();
    if (lines.position <= data.size()) {
        const qsizetype keep = withExtra ? canonicalHeaders.size() : 0;
        end = RecordWriter<E>(records, char(separator.unicode()), end, keep).run();
        if (!end)
            return std::nullopt;
    }
    out.truncate(end - out.constData());
    out.squeeze();
    return CsvImportResult{std::move(out), lineNumber};
}

bool isNumber(const QString &cell) {
    bool ok = false;
    QLocale::c().toDouble(cell, &ok);
    if (!ok)
        QLocale::c().toDouble(QString(cell).replace(u',', u'.'), &ok);
    return ok;
}

} // namespace

QByteArray CsvIo::encodeForDownload(const QString &text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    normalized.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QByteArray("\xEF\xBB\xBF") + normalized.toUtf8();
}

QString CsvIo::exportCell(const QString &cell, QChar separator) {
    QString text = cell;
    if (!text.isEmpty()) {
        const QChar first = text.front();
        const bool formula = first == u'=' || first == u'+' || first == u'@' || first == u'\t' || first == u'\r' ||
                             (first == u'-' && !isNumber(text));
        if (formula)
            text.prepend(u'\'');
    }
    if (text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r'))
        return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return text;
}

QString CsvIo::exportRow(const QStringList &cells, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += separator;
        out += exportCell(cells[i], separator);
    }
    return out;
}

QStringList CsvIo::splitRow(QStringView record, QChar separator) {
    QStringList fields;
    QString field;
    walkRow(record, separator, [&](QChar c) { field += c; },
            [&] {
                fields.append(field);
                field.clear();
            });
    return fields;
}

CsvImportResult CsvIo::normalizeImport(const QStringList &canonicalHeaders, const QHash<QString, QString> &aliases,
                                       const QByteArray &bytes, const QStringList &extraColumns) {
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // Read as UTF-8 until a byte shows the file is not, then as Windows-1251.
    if (std::optional<CsvImportResult> out = normalizeAs<Encoding::Utf8>(canonicalHeaders, aliases, extraColumns, data))
        return std::move(*out);
    return *normalizeAs<Encoding::Cp1251>(canonicalHeaders, aliases, extraColumns, data);
}

QHash<QString, QString> CsvIo::buildHeaderAliases(const QStringList &canonicalHeaders, const QStringList &captions) {
    QHash<QString, QString> aliases;
    if (canonicalHeaders.size() != captions.size())
        return aliases;
    for (qsizetype i = 0; i < canonicalHeaders.size(); ++i) {
        aliases.insert(canonicalHeaders[i].trimmed().toLower(), canonicalHeaders[i]);
        aliases.insert(captions[i].trimmed().toLower(), canonicalHeaders[i]);
    }
    return aliases;
}
