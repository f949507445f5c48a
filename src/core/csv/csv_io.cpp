#include "core/csv/csv_io.h"

#include "core/text/code_pages.h"

#include <QLocale>

namespace {

const QString kEmptyCsv = QStringLiteral("empty_csv");
const QString kInvalidHeader = QStringLiteral("invalid_csv_header");

qsizetype countOutsideQuotes(QStringView line, QChar sought) {
    bool quoted = false;
    qsizetype count = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"')
                ++i;
            else
                quoted = !quoted;
        } else if (c == sought && !quoted) {
            ++count;
        }
    }
    return count;
}

// Records of the text: an LF outside quotes ends one. A text ending with LF
// ends with an empty record.
QList<QStringView> splitRecords(QStringView text) {
    QList<QStringView> records;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted; // a doubled quote flips twice
        else if (c == u'\n' && !quoted) {
            records.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    records.append(text.mid(start));
    return records;
}

void appendField(QString &out, const QString &field) {
    bool needsQuotes = false;
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

// Rewrites one record with "," as separator, field by field, through one
// reused buffer (the same walk as CsvIo::splitRow).
void appendRecord(QString &out, QStringView record, QChar separator, QString &field) {
    if (record.isEmpty())
        return;
    field.clear();
    bool quoted = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        if (c == u'"') {
            if (quoted && i + 1 < record.size() && record[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            appendField(out, field);
            out += u',';
            field.clear();
        } else {
            field += c;
        }
    }
    appendField(out, field);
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
    bool quoted = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        if (c == u'"') {
            if (quoted && i + 1 < record.size() && record[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

CsvImportResult CsvIo::normalizeImport(const QStringList &canonicalHeaders, const QHash<QString, QString> &aliases,
                                       const QByteArray &bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString text = CodePages::isValidUtf8(data) ? QString::fromUtf8(data) : CodePages::decodeCp1251(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    // The first line may declare the separator.
    const QStringView all(text);
    qsizetype position = 0;
    auto nextLine = [&](QStringView &line) {
        if (position > all.size())
            return false;
        qsizetype end = all.indexOf(u'\n', position);
        if (end < 0)
            end = all.size();
        line = all.mid(position, end - position);
        position = end + 1;
        return true;
    };
    std::optional<QChar> declared;
    QStringView line;
    nextLine(line);
    const QString first = line.trimmed().toString();
    bool haveLine = true;
    if (first.size() >= 5 && first.left(4).toLower() == u"sep=") {
        declared = first[4];
        haveLine = nextLine(line);
    }
    while (haveLine && line.trimmed().isEmpty())
        haveLine = nextLine(line);
    if (!haveLine)
        throw CsvFormatException(kEmptyCsv);
    const QStringView header = line.trimmed();

    QChar separator;
    if (declared && (*declared == u';' || *declared == u','))
        separator = *declared;
    else
        separator = countOutsideQuotes(header, u';') > countOutsideQuotes(header, u',') ? u';' : u',';

    const QStringList fields = splitRow(header, separator);
    if (fields.size() != canonicalHeaders.size())
        throw CsvFormatException(kInvalidHeader);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString trimmed = fields[i].trimmed();
        const QString mapped = aliases.value(trimmed.toLower(), trimmed);
        if (mapped != canonicalHeaders[i])
            throw CsvFormatException(kInvalidHeader);
    }

    QString out;
    out.reserve(text.size() - position + text.size() / 8 + 64);
    QString field;
    appendRecord(out, canonicalHeaders.join(separator), separator, field);
    if (position <= all.size()) {
        for (const QStringView record : splitRecords(all.mid(position))) {
            out += u'\n';
            appendRecord(out, record, separator, field);
        }
    }
    return CsvImportResult{out.toUtf8()};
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
