/*
 * Converts the ABC analysis reply, leaving each row to the entry type and adding the stock's name.
 */
#include "data/reports/abc_analysis_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

AbcAnalysisResponseDto AbcAnalysisResponseDto::fromProto(const morlan::AbcAnalysisResponse &m) {
    AbcAnalysisResponseDto r;
    r.entries = DtoLists::fromProtoList<AbcAnalysisEntryDto>(m.entries());
    r.stockName = QString::fromStdString(m.stockname());
    return r;
}
