/*
 * Converts a page of branches from its protobuf reply to a transfer object, and from there to a
 * map.
 */
#include "data/orgs/branches_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "orgs.pb.h"

#include <QVariantList>

BranchesListPaginatedDto BranchesListPaginatedDto::fromProto(const morlan::ListBranchesResponse &reply) {
    BranchesListPaginatedDto dto;
    dto.branches = DtoLists::fromProtoList<OrgBranchModel>(reply.branches());
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap BranchesListPaginatedDto::toJson() const {
    // Branches keep their order; an empty page still writes the "branches" key, with an empty list
    // as its value.
    QVariantList items;
    for (const OrgBranchModel &item : branches)
        items.append(item.toJson());
    QVariantMap json{{QStringLiteral("branches"), items}};
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
