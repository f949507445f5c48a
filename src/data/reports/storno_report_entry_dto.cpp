/*
 * Copies one storno message into a Qt row that describes the original operation and its storno
 * side by side.
 */
#include "data/reports/storno_report_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

StornoReportEntryDto StornoReportEntryDto::fromProto(const morlan::StornoReportEntry &m) {
    StornoReportEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    // The two dates are tested separately, so one may be empty while the other is set.
    e.originalDate = ReportDates::_tsToDate(m.originaldate());
    e.stornoDate = ReportDates::_tsToDate(m.stornodate());
    e.quantity = QString::fromStdString(m.quantity());
    e.sourceStockName = QString::fromStdString(m.sourcestockname());
    e.destStockName = QString::fromStdString(m.deststockname());
    // The e-mail goes first; both arguments are strings, so swapping them would still compile.
    e.originalUser = userOf(m.originaluseremail(), m.originaluser());
    e.stornoUser = userOf(m.stornouseremail(), m.stornouser());
    e.note = QString::fromStdString(m.note());
    return e;
}
