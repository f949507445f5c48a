/*
 * Turns the protobuf list reply into a page of organisation models and turns that page into a JSON
 * map, with the rows under "orgs" and the counters added by the helper shared through DtoLists.
 */
#include "data/ws_orgs/list_ws_orgs_response_dto.h"

#include "data/dto_lists.h"

#include "ws_orgs.pb.h"

#include <QVariantList>

ListWsOrgsResponseDto ListWsOrgsResponseDto::fromProto(const morlan::ListWsOrgsResponse &reply) {
    ListWsOrgsResponseDto dto;
    dto.orgs = DtoLists::fromProtoList<WsOrgModel>(reply.orgs());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListWsOrgsResponseDto::toJson() const {
    QVariantList items;
    for (const WsOrgModel &item : orgs)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("orgs"), items}};
    // The helper takes page, limit, total, totalPages, whereas the struct starts with total; these
    // are all integers, so a swapped pair would still compile.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
