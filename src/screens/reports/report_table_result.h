#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One text column of a report table.
struct ReportColumn {
    QString field;
    QString title; // translated
    int width = 150;
};

// A report as a read-only table: what the report window shows and what the
// XLSX export writes. Built by buildReportTable; the view is made from it by
// ReportTableView.
struct ReportTableResult {
    // The key of the remembered column widths; empty for an unknown report.
    QString tableId;
    QList<ReportColumn> columns;
    // Lines that describe the report's content: exported under the title and,
    // where `showHeader` is set, also shown above the grid.
    QStringList infoLines;
    bool showHeader = false;
    bool headerMuted = false;
    // The column titles, without the row-number column.
    QStringList headers;
    // The cell texts of each row in the order of `headers`.
    QList<QStringList> rows;
    // The height the table asks for where its parent leaves it open.
    int preferredHeight = 200;
    // Set for a value of no known report type: the table is this text alone.
    QString fallbackText;
    bool isFallback = false;

    static constexpr int kRowHeight = 44;
};
