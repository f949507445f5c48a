#pragma once

#include <QByteArray>

// The normalised CSV to upload: UTF-8 without a byte-order mark, "," as
// separator, LF line ends, the canonical header row. Every line end of the
// file from its header on is one LF of `bytes` (inside quoted cells too),
// so the n-th line of `bytes` is line headerLine + n - 1 of the file.
struct CsvImportResult {
    QByteArray bytes;
    int headerLine = 1; // the file's line (from 1) that holds the header

    // Whether a line below the header holds anything but white space.
    bool hasRows() const
    {
        const qsizetype end = bytes.indexOf('\n');
        return end >= 0 && !bytes.sliced(end + 1).trimmed().isEmpty();
    }
};
