/*
 * Builds the report DTO by handing the message's repeated entries to DtoLists with
 * UserActivityEntryDto as the element type.
 */
#include "data/reports/user_activity_response_dto.h"

#include "data/dto_lists.h"

#include "ws_reports.pb.h"

UserActivityResponseDto UserActivityResponseDto::fromProto(const morlan::UserActivityResponse &m) {
    UserActivityResponseDto r;
    r.entries = DtoLists::fromProtoList<UserActivityEntryDto>(m.entries());
    return r;
}
