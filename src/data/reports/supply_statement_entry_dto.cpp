/*
 * Copies one supply statement message into a Qt row, with the product converted by its own
 * fromProto.
 */
#include "data/reports/supply_statement_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

SupplyStatementEntryDto SupplyStatementEntryDto::fromProto(const morlan::SupplyStatementEntry &m) {
    SupplyStatementEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.plannedQty = QString::fromStdString(m.plannedqty());
    e.deliveredQty = QString::fromStdString(m.deliveredqty());
    // Remaining and needed quantities are copied as sent, so they are not recalculated if another
    // field changes.
    e.remainingQty = QString::fromStdString(m.remainingqty());
    e.onStocksQty = QString::fromStdString(m.onstocksqty());
    e.needQty = QString::fromStdString(m.needqty());
    return e;
}
