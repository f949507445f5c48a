#pragma once

#include "screens/reports/report_table_result.h"
#include "screens/reports/supply_report_mode.h"
#include "screens/reports/ws_report.h"

#include <QDateTime>

#include <optional>

// Turns any report result into its table: columns, rows as texts and the
// report's own information lines. `mode` matters only for a supply
// fulfilment report. Rows keep the service's order; nothing is summed,
// sorted or filtered.
ReportTableResult buildReportTable(const WsReport& report, SupplyReportMode mode = SupplyReportMode::fulfillment);

// The information lines of a supply statement: the supply stock, then the
// stocks that have rows (when any).
QStringList supplyStatementContextLines(const SupplyStatementReport& report);

// The average fulfilment line of a fulfilment report.
QString supplyFulfillmentLine(const SupplyFulfillmentReport& report);

// A fulfilment percentage text read as a number: "%" removed, "," read as
// ".", blanks trimmed; none when the text is no number (a "nan" text reads
// as NaN).
std::optional<double> readFulfillmentPercent(const QString& text);

// The entries below 100 % fulfilment, in the service's order (an unreadable
// percentage counts as 0 and stays; NaN drops).
SupplyFulfillmentReport underFulfilledOnly(const SupplyFulfillmentReport& report);

// A report date in local time as dd.MM.yyyy HH:mm; "—" for none.
QString reportDateText(const std::optional<QDateTime>& value);

// The preferred height of a table of `rows` rows: (rows + 1) * 44 within 200..500.
int reportTableHeight(int rows);
