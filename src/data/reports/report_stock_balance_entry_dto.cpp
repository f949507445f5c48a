/*
 * Builds one balance row: the product goes through its own fromProto, while the balance stays text
 * just as it was sent.
 */
#include "data/reports/report_stock_balance_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

ReportStockBalanceEntryDto ReportStockBalanceEntryDto::fromProto(const morlan::ReportStockBalanceEntry &m) {
    ReportStockBalanceEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.balance = QString::fromStdString(m.balance());
    return e;
}
