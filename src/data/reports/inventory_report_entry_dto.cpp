/*
 * Copies one inventory row from its protobuf message into Qt types.
 */
#include "data/reports/inventory_report_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

InventoryReportEntryDto InventoryReportEntryDto::fromProto(const morlan::InventoryReportEntry &m) {
    InventoryReportEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.date = ReportDates::_tsToDate(m.date());
    e.beforeQty = QString::fromStdString(m.beforeqty());
    e.afterQty = QString::fromStdString(m.afterqty());
    // Taken from the message, not worked out from the two quantities above, so all three stay
    // texts exactly as sent.
    e.diffQty = QString::fromStdString(m.diffqty());
    e.user = userOf(m.useremail(), m.username());
    e.stockName = QString::fromStdString(m.stockname());
    return e;
}
