/*
 * Converts a balance reply that spans several stocks, keeping the rows and the list of stock ids
 * side by side.
 */
#include "data/reports/multi_stock_balance_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

MultiStockBalanceResponseDto MultiStockBalanceResponseDto::fromProto(const morlan::ReportMultiStockBalanceResponse &m) {
    MultiStockBalanceResponseDto r;
    r.entries = DtoLists::fromProtoList<ReportStockBalanceEntryDto>(m.entries());
    r.stockIdsWithEntries = DtoLists::stringList(m.stockidswithentries());
    return r;
}
