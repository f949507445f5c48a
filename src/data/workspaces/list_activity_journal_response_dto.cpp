/*
 * Turns a protobuf page of activity events into a plain struct, and that struct into a variant map
 * with the events under "events" and the paging numbers beside them.
 */
#include "data/workspaces/list_activity_journal_response_dto.h"

#include "data/dto_lists.h"

#include "workspaces.pb.h"

ListActivityJournalResponseDto ListActivityJournalResponseDto::fromProto(const morlan::ListActivityJournalResponse &message) {
    ListActivityJournalResponseDto dto;
    dto.events = DtoLists::fromProtoList<WorkspaceActivityEventModel>(message.events());
    // Taken from the reply as it is, so it can exceed the number of events held.
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListActivityJournalResponseDto::toJson() const {
    QVariantList list;
    list.reserve(events.size());
    for (const WorkspaceActivityEventModel &item : events)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("events"), list}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
