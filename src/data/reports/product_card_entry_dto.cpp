/*
 * Copies one product card message into a Qt row, turning std::string texts into QString and
 * leaving quantities as text.
 */
#include "data/reports/product_card_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

ProductCardEntryDto ProductCardEntryDto::fromProto(const morlan::ProductCardEntry &m) {
    ProductCardEntryDto e;
    // An unset date reads as protobuf's default timestamp, zero seconds and nanoseconds, so the
    // row ends up without a date.
    e.date = ReportDates::_tsToDate(m.date());
    e.sourceStockId = QString::fromStdString(m.sourcestockid());
    e.sourceStockName = QString::fromStdString(m.sourcestockname());
    e.destStockId = QString::fromStdString(m.deststockid());
    e.destStockName = QString::fromStdString(m.deststockname());
    e.quantity = QString::fromStdString(m.quantity());
    e.isIncoming = m.isincoming();
    e.balanceAfter = QString::fromStdString(m.balanceafter());
    e.note = QString::fromStdString(m.note());
    // With both texts empty the user is empty too.
    e.user = userOf(m.useremail(), m.username());
    return e;
}
