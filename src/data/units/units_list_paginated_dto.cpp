/*
 * Turns a protobuf page of global unit sets into a plain struct, and that struct into a variant
 * map. An empty page still gives a "units" key, with an empty list.
 */
#include "data/units/units_list_paginated_dto.h"

#include "data/dto_lists.h"

#include "units.pb.h"

#include <QVariantList>

UnitsListPaginatedDto UnitsListPaginatedDto::fromProto(const morlan::UnitsListResponse &reply) {
    UnitsListPaginatedDto dto;
    dto.units = DtoLists::fromProtoList<UnitModel>(reply.units());
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.total = reply.total();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap UnitsListPaginatedDto::toJson() const {
    QVariantList items;
    for (const UnitModel &u : units)
        items.append(u.toJson());
    QVariantMap json{{QStringLiteral("units"), items}};
    // The four numbers are passed by position, so their order here matters.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
