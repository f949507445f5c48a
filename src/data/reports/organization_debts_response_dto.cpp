/*
 * Converts the debts message by handing its repeated entries to the shared list helper, typed for
 * the debt row.
 */
#include "data/reports/organization_debts_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

OrganizationDebtsResponseDto OrganizationDebtsResponseDto::fromProto(const morlan::OrganizationDebtsResponse &m) {
    OrganizationDebtsResponseDto r;
    r.entries = DtoLists::fromProtoList<OrganizationDebtEntryDto>(m.entries());
    return r;
}
