#include "screens/catalogue/product_csv.h"

#include "core/csv/csv_header_controller.h"
#include "core/csv/csv_io.h"

#include <QStringDecoder>

#include <stdexcept>

namespace ProductCsv {

QList<UploadChunk> splitForUpload(const QByteArray& bytes, qsizetype limit)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw std::runtime_error("The CSV text is not UTF-8");
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
        return {UploadChunk{bytes, 1}};
    }
    const QByteArray header = lines.first().toUtf8() + '\n';
    QList<UploadChunk> chunks;
    UploadChunk chunk{header, 2};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            continue;
        }
        // A record goes on over the lines of a quoted cell: in the
        // normalised text its quotes are balanced only at its end.
        const int first = int(i) + 1;
        QString record = lines[i];
        qsizetype quotes = record.count(QLatin1Char('"'));
        while (quotes % 2 != 0 && i + 1 < lines.size()) {
            ++i;
            record += QLatin1Char('\n') + lines[i];
            quotes += lines[i].count(QLatin1Char('"'));
        }
        const QByteArray line = record.toUtf8() + '\n';
        if (chunk.bytes.size() > header.size() && chunk.bytes.size() + line.size() > limit) {
            chunks.append(chunk);
            chunk = UploadChunk{header, first};
        }
        if (chunk.bytes.size() == header.size()) {
            chunk.firstLine = first;
        }
        chunk.bytes += line;
    }
    chunks.append(chunk);
    return chunks;
}

QStringList productToCsvRow(const Product& p)
{
    auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
    QString fullName = text(p.fullName);
    if (fullName.isEmpty()) {
        fullName = text(p.description);
    }
    if (fullName.isEmpty()) {
        fullName = p.name;
    }
    QString unit;
    if (p.units) {
        unit = p.units->base.name + QLatin1Char('/') + p.units->base.fullName;
    }
    return {p.name,
            fullName,
            text(p.model),
            text(p.article),
            text(p.description),
            p.manufacturer ? p.manufacturer->inn : QString(),
            unit,
            QString(),
            QString()};
}

QString escapeCsvField(const QString& field)
{
    return CsvIo::exportCell(field, u';');
}

QString buildCsvContent(const QList<Product>& products)
{
    QString out = CsvHeaderController::stockAndPlanColumns().localizedHeaders().join(QLatin1Char(';'));
    out += QLatin1Char('\n');
    for (const Product& p : products) {
        QStringList cells;
        for (const QString& f : productToCsvRow(p)) {
            cells << escapeCsvField(f);
        }
        out += cells.join(QLatin1Char(';'));
        out += QLatin1Char('\n');
    }
    return out;
}

QString fileNameFor(const Product& product)
{
    QString name = product.name;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                          || u == '-' || c.isSpace();
        if (!keep) {
            c = QLatin1Char('_');
        }
    }
    // White space other than a blank (a tab, a line break) has no place in a file name.
    for (QChar& c : name) {
        if (c.isSpace() && c != QLatin1Char(' ')) {
            c = QLatin1Char(' ');
        }
    }
    return name + QStringLiteral(".csv");
}

} // namespace ProductCsv
