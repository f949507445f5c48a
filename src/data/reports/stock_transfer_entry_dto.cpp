/*
 * Copies one transfer message into a Qt row, using the shared helpers for the product, the date
 * and the user.
 */
#include "data/reports/stock_transfer_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

StockTransferEntryDto StockTransferEntryDto::fromProto(const morlan::StockTransferEntry &m) {
    StockTransferEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    // A zero or unset timestamp leaves the date empty, so it does not show up as 1 January 1970.
    e.date = ReportDates::_tsToDate(m.date());
    e.quantity = QString::fromStdString(m.quantity());
    e.sourceStockId = QString::fromStdString(m.sourcestockid());
    e.sourceStockName = QString::fromStdString(m.sourcestockname());
    e.destStockId = QString::fromStdString(m.deststockid());
    e.destStockName = QString::fromStdString(m.deststockname());
    e.note = QString::fromStdString(m.note());
    e.user = userOf(m.useremail(), m.username());
    return e;
}
