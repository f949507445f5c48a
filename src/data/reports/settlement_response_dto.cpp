/*
 * Converts the settlement message by running its repeated entries through the shared list helper.
 */
#include "data/reports/settlement_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

SettlementResponseDto SettlementResponseDto::fromProto(const morlan::SettlementResponse &m) {
    SettlementResponseDto r;
    r.entries = DtoLists::fromProtoList<SettlementEntryDto>(m.entries());
    return r;
}
