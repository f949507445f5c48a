/*
 * Converts a branch list reply to Qt values and writes it as a JSON map, with the rows under
 * "branches" and the page numbers added by the shared list helper.
 */
#include "data/ws_orgs/list_ws_branches_response_dto.h"

#include "data/dto_lists.h"

#include "ws_orgs.pb.h"

#include <QVariantList>

ListWsBranchesResponseDto ListWsBranchesResponseDto::fromProto(const morlan::ListWsBranchesResponse &reply) {
    ListWsBranchesResponseDto dto;
    dto.branches = DtoLists::fromProtoList<WsOrgBranchModel>(reply.branches());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListWsBranchesResponseDto::toJson() const {
    QVariantList items;
    // The rows keep the reply's order, and a page without branches gives an empty list, not a
    // missing key.
    for (const WsOrgBranchModel &item : branches)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("branches"), items}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
