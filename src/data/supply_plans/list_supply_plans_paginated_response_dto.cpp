/*
 * Reads a page of plan positions from the protobuf reply and writes it as a QVariantMap.
 */
#include "data/supply_plans/list_supply_plans_paginated_response_dto.h"

#include "data/dto_json_writer.h"
#include "data/dto_lists.h"

#include "ws_supply_plans.pb.h"

ListSupplyPlansPaginatedResponseDto ListSupplyPlansPaginatedResponseDto::fromProto(const morlan::ListSupplyPlansPaginatedResponse &reply) {
    ListSupplyPlansPaginatedResponseDto dto;
    dto.plans = DtoLists::fromProtoList<SupplyPlanFullModel>(reply.plans());
    dto.total = reply.total();
    dto.page = reply.page();
    dto.limit = reply.limit();
    dto.totalPages = reply.totalpages();
    return dto;
}

QVariantMap ListSupplyPlansPaginatedResponseDto::toJson() const {
    // take() ends the writer's part, and the paging numbers go into the resulting map afterwards.
    QVariantMap json = DtoJsonWriter().putList("plans", plans).take();
    DtoLists::writePageJson(json, page, limit, total, totalPages);
    return json;
}
