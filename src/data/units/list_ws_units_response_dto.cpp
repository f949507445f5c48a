/*
 * Turns a protobuf page of workspace unit sets into a plain struct, and that struct into a variant
 * map. The page numbers are copied from the reply, not worked out from the items.
 */
#include "data/units/list_ws_units_response_dto.h"

#include "data/dto_lists.h"

#include "ws_units.pb.h"

#include <QVariantList>

ListWsUnitsResponseDto ListWsUnitsResponseDto::fromProto(const morlan::ListWsUnitsResponse &reply) {
    ListWsUnitsResponseDto dto;
    dto.units = DtoLists::fromProtoList<WsUnitModel>(reply.units());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListWsUnitsResponseDto::toJson() const {
    QVariantList items;
    for (const WsUnitModel &u : units)
        items.append(u.toJson());
    QVariantMap json{{QStringLiteral("units"), items}};
    // Arguments go by position: page and limit come before total here.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
