/*
 * Copies one ABC analysis row from its protobuf message. Shares, running percentages and the
 * category come ready from the service; nothing is computed or sorted here.
 */
#include "data/reports/abc_analysis_entry_dto.h"

#include "data/reports/report_dates.h"
#include "data/reports/report_user.h"

#include "ws_reports.pb.h"

AbcAnalysisEntryDto AbcAnalysisEntryDto::fromProto(const morlan::AbcAnalysisEntry &m) {
    AbcAnalysisEntryDto e;
    e.product = ReportProductInfoDto::fromProto(m.product());
    e.totalMovement = QString::fromStdString(m.totalmovement());
    e.operationCount = m.operationcount();
    e.sharePct = QString::fromStdString(m.sharepct());
    e.cumulativePct = QString::fromStdString(m.cumulativepct());
    e.category = QString::fromStdString(m.category());
    return e;
}
