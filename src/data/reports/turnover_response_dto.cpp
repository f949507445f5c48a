#include "data/reports/turnover_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

TurnoverResponseDto TurnoverResponseDto::fromProto(const morlan::TurnoverResponse &m) {
    TurnoverResponseDto r;
    r.entries = DtoLists::fromProtoList<TurnoverEntryDto>(m.entries());
    r.stockName = QString::fromStdString(m.stockname());
    return r;
}
