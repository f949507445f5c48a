/*
 * Converts the inventory reply by passing its rows to the entry type's own fromProto.
 */
#include "data/reports/inventory_report_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

InventoryReportResponseDto InventoryReportResponseDto::fromProto(const morlan::InventoryReportResponse &m) {
    InventoryReportResponseDto r;
    r.entries = DtoLists::fromProtoList<InventoryReportEntryDto>(m.entries());
    return r;
}
