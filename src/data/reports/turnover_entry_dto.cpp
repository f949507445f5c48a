/*
 * Copies one turnover message into a Qt row; the four figures stay text, and the closing balance
 * is not recomputed from the others.
 */
#include "data/reports/turnover_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

TurnoverEntryDto TurnoverEntryDto::fromProto(const morlan::TurnoverEntry &m) {
    TurnoverEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.openingBalance = QString::fromStdString(m.openingbalance());
    e.incoming = QString::fromStdString(m.incoming());
    e.outgoing = QString::fromStdString(m.outgoing());
    e.closingBalance = QString::fromStdString(m.closingbalance());
    return e;
}
