/*
 * Converts the fulfillment message by passing its repeated entries to the shared list helper,
 * typed for its row.
 */
#include "data/reports/supply_fulfillment_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

SupplyFulfillmentResponseDto SupplyFulfillmentResponseDto::fromProto(const morlan::SupplyFulfillmentResponse &m) {
    SupplyFulfillmentResponseDto r;
    r.entries = DtoLists::fromProtoList<SupplyFulfillmentEntryDto>(m.entries());
    return r;
}
