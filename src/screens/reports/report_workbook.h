#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Everything written into a report workbook, already translated, so the
// workbook can be written away from the UI thread.
struct ReportWorkbookContent {
    QString sheetName;
    QString title;          // row 1, bold 14 pt
    QString generatedLine;  // row 2, italic
    QStringList infoLines;  // rows 3 .. 2 + L
    QString numberTitle;    // the header of the row-number column
    QStringList headers;
    QList<QStringList> rows;
};

// The fixed layout of a report file: title, export moment and information
// lines (each merged over the whole table width when there are columns),
// one empty row, the header row (bold, grey fill, centred), then the rows
// numbered from 1. Every cell is text. Columns are fitted to their longest
// text, merged cells aside. Returns the bytes of the XLSX file; throws
// std::runtime_error when the workbook cannot be written.
QByteArray writeReportWorkbook(const ReportWorkbookContent& content);

// The content of a report file exported at `moment`, with the texts of
// the current language (UI thread).
ReportWorkbookContent reportWorkbookContent(const QStringList& headers, const QStringList& infoLines,
                                            const QList<QStringList>& rows, const QString& title,
                                            const QDateTime& moment);

// A base name fit for a file name on every system: \ / : * ? " < > | and
// line breaks and tabs become "_", blanks at both ends go; "report" when
// nothing is left.
QString reportSafeFileName(const QString& name);

// The offered file name: safe base name, "_", yyyyMMdd, "_", HHmmss, ".xlsx".
QString reportFileName(const QString& baseName, const QDateTime& moment);
