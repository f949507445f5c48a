#pragma once

#include "core/csv/csv_format_exception.h"
#include "core/csv/csv_import_result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The CSV dialect of the imports and exports. Pure functions, safe on any
// thread.
class CsvIo {
public:
    // The bytes of an exported file: every line end made CR LF, UTF-8 with a
    // byte-order mark.
    static QByteArray encodeForDownload(const QString &text);

    // One cell of an export: a cell a spreadsheet would run as a formula
    // (beginning with "=", "+", "@", a tab or a carriage return, or with "-"
    // when it is no number) gets a leading apostrophe so that it shows as
    // text; a cell holding the separator, a double quote or a line break is
    // quoted with its quotes doubled.
    static QString exportCell(const QString &cell, QChar separator = u';');
    // The cells made safe and joined with the separator.
    static QString exportRow(const QStringList &cells, QChar separator = u';');

    // Rewrites a file as spreadsheets write it (UTF-8 with or without a
    // byte-order mark, else Windows-1251; ";" or ","; an optional "sep="
    // line; any line ends; quoted cells that span lines; a double quote
    // opens a quoted cell only as its first character) into the normalised
    // form, after checking that its header names exactly the canonical
    // columns in order (directly or through an alias, letter case and
    // surrounding blanks aside). A header may also go on with all of
    // `extraColumns` (canonical names, in order): their cells are read and
    // left out of the result. Throws CsvFormatException.
    static CsvImportResult normalizeImport(const QStringList &canonicalHeaders,
                                           const QHash<QString, QString> &aliases, const QByteArray &bytes,
                                           const QStringList &extraColumns = {});

    // Trimmed lower-cased canonical headers and captions, each mapped to its
    // canonical header; empty when the lists differ in length.
    static QHash<QString, QString> buildHeaderAliases(const QStringList &canonicalHeaders,
                                                      const QStringList &captions);

    // The fields of one record (which may hold line breaks inside quotes); a
    // double quote opens a quoted field only as the field's first character.
    static QStringList splitRow(QStringView record, QChar separator);
};
