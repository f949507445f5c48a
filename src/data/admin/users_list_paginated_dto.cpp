/*
 * Converts a page of users from the protobuf reply into a transfer object and from there into a
 * JSON-like map. Users keep their reply order in both directions.
 */
#include "data/admin/users_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "root.pb.h"

#include <QVariantList>

UsersListPaginatedDto UsersListPaginatedDto::fromProto(const morlan::UsersListResponse &reply) {
    UsersListPaginatedDto dto;
    for (const morlan::User &u : reply.users())
        dto.users.append(UserModel::fromProtoUser(u));
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap UsersListPaginatedDto::toJson() const {
    QVariantList items;
    for (const UserModel &u : users)
        items.append(u.toJson());
    QVariantMap json{{QStringLiteral("users"), items}};
    // The paging fields go into the same map beside "users", through the helper that the other
    // paged lists use.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
