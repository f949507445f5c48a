#pragma once

#include "domain/products/product.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The product CSV files: the chunks an import is sent in and the text of
// an export.
namespace ProductCsv {

// The most bytes of one upload chunk (a chunk of the header and one longer
// record is the exception).
inline constexpr qsizetype kChunkLimit = 524288;

// One chunk of an upload and the line (from 1, the header's line) of the
// normalised text its first record begins on.
struct UploadChunk {
    QByteArray bytes;
    int firstLine = 1;
};

// Cuts normalised CSV bytes into chunks that each begin with the header
// line and hold whole records (a quoted cell may span lines); blank lines
// between records are dropped, sizes are counted in UTF-8 bytes. Throws
// std::runtime_error when the bytes are not UTF-8.
QList<UploadChunk> splitForUpload(const QByteArray& bytes, qsizetype limit = kChunkLimit);

// The nine export fields of one product.
QStringList productToCsvRow(const Product& product);
// The export text: the localised header, then one line per product, every
// line ended by "\n"; fields are made safe for spreadsheets (quoted when
// they hold ";", a quote or a line break; formula-like cells kept as text).
QString buildCsvContent(const QList<Product>& products);
QString escapeCsvField(const QString& field);

// "<name>.csv" with every character other than an ASCII letter or digit,
// "_", white space or "-" replaced by "_".
QString fileNameFor(const Product& product);
inline const QString selectionFileName = QStringLiteral("products.csv");

} // namespace ProductCsv
