/*
 * Converts the transfers message by passing its repeated entries to the shared list helper, typed
 * for the transfer row.
 */
#include "data/reports/stock_transfers_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

StockTransfersResponseDto StockTransfersResponseDto::fromProto(const morlan::StockTransfersResponse &m) {
    StockTransfersResponseDto r;
    r.entries = DtoLists::fromProtoList<StockTransferEntryDto>(m.entries());
    return r;
}
