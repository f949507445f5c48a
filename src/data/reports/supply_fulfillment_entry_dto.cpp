/*
 * Copies one fulfillment message into a Qt row, converting the product through its own fromProto.
 */
#include "data/reports/supply_fulfillment_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

SupplyFulfillmentEntryDto SupplyFulfillmentEntryDto::fromProto(const morlan::SupplyFulfillmentEntry &m) {
    SupplyFulfillmentEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.plannedQty = QString::fromStdString(m.plannedqty());
    e.balanceQty = QString::fromStdString(m.balanceqty());
    // The difference and the percentage come from the service as text; neither is derived from the
    // other quantities.
    e.diffQty = QString::fromStdString(m.diffqty());
    e.fulfillmentPct = QString::fromStdString(m.fulfillmentpct());
    return e;
}
