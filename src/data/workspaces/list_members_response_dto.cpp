/*
 * Turns a member list reply into Qt values and then into a JSON map, with the rows under "members"
 * and the page numbers next to them.
 */
#include "data/workspaces/list_members_response_dto.h"

#include "data/dto_lists.h"

#include "workspaces.pb.h"

ListMembersResponseDto ListMembersResponseDto::fromProto(const morlan::ListMembersResponse &message) {
    ListMembersResponseDto dto;
    dto.members = DtoLists::fromProtoList<WorkspaceMemberModel>(message.members());
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListMembersResponseDto::toJson() const {
    QVariantList list;
    list.reserve(members.size());
    for (const WorkspaceMemberModel &item : members)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("members"), list}};
    // The arguments run page, limit, total, totalPages, not in field order; swapped integers would
    // still compile.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
