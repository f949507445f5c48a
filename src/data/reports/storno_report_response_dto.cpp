/*
 * Converts the storno message by passing its repeated entries to the shared list helper.
 */
#include "data/reports/storno_report_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

StornoReportResponseDto StornoReportResponseDto::fromProto(const morlan::StornoReportResponse &m) {
    StornoReportResponseDto r;
    r.entries = DtoLists::fromProtoList<StornoReportEntryDto>(m.entries());
    return r;
}
