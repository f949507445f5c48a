/*
 * Converts a page of organisations from its protobuf reply to a transfer object, and from there to
 * a map.
 */
#include "data/orgs/orgs_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "orgs.pb.h"

#include <QVariantList>

OrgsListPaginatedDto OrgsListPaginatedDto::fromProto(const morlan::OrgsListResponse &reply) {
    OrgsListPaginatedDto dto;
    dto.orgs = DtoLists::fromProtoList<OrgModel>(reply.orgs());
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap OrgsListPaginatedDto::toJson() const {
    // Each organisation is nested as its own map; an empty page gives an empty "orgs" list, not a
    // missing key.
    QVariantList items;
    for (const OrgModel &item : orgs)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("orgs"), items}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
