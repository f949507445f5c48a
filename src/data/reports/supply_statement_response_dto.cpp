#include "data/reports/supply_statement_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

SupplyStatementResponseDto SupplyStatementResponseDto::fromProto(const morlan::SupplyStatementResponse &m) {
    SupplyStatementResponseDto r;
    r.entries = DtoLists::fromProtoList<SupplyStatementEntryDto>(m.entries());
    r.stockIdsWithEntries = DtoLists::stringList(m.stockidswithentries());
    return r;
}
