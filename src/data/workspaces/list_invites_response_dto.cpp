/*
 * Turns a protobuf page of workspace invites into a plain struct, and that struct into a variant
 * map. The order of the invites is kept in the map's list.
 */
#include "data/workspaces/list_invites_response_dto.h"

#include "data/dto_lists.h"

#include "workspaces.pb.h"

ListInvitesResponseDto ListInvitesResponseDto::fromProto(const morlan::ListInvitesResponse &message) {
    ListInvitesResponseDto dto;
    dto.invites = DtoLists::fromProtoList<WorkspaceInviteModel>(message.invites());
    dto.total = message.total();
    dto.page = message.page();
    dto.limit = message.limit();
    dto.totalPages = message.totalpages();
    return dto;
}

QVariantMap ListInvitesResponseDto::toJson() const {
    QVariantList list;
    list.reserve(invites.size());
    for (const WorkspaceInviteModel &item : invites)
        list.append(item.toJson());
    QVariantMap json{{QStringLiteral("invites"), list}};
    // Called once the list is in place; it adds the paging numbers to the same map.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
