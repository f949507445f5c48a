#pragma once

#include <QByteArray>

// The normalised CSV to upload: UTF-8 without a byte-order mark, "," as
// separator, LF line ends, the canonical header row.
struct CsvImportResult {
    QByteArray bytes;
};
