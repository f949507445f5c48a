/*
 * Converts a page of substitutions from its protobuf reply and writes it out as a map.
 */
#include "data/supply_plans/list_substitutions_paginated_response_dto.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_supply_plans.pb.h"

ListSubstitutionsPaginatedResponseDto ListSubstitutionsPaginatedResponseDto::fromProto(const morlan::ListSubstitutionsPaginatedResponse &reply) {
    ListSubstitutionsPaginatedResponseDto dto;
    dto.substitutions = DtoLists::fromProtoList<SubstitutionViewModel>(reply.substitutions());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    // protobuf lower-cases its C++ accessors, hence totalpages() for totalPages.
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListSubstitutionsPaginatedResponseDto::toJson() const {
    QVariantMap json = DtoJsonWriter().putList("substitutions", substitutions).take();
    // Adds the paging keys to the same map; the arguments go as page, limit, total, totalPages,
    // which is not the field order.
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
