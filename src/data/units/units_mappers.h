#pragma once

// Unit-set transfer objects to their entities and back.

#include "data/units/delete_unit_batch_result_dto.h"
#include "data/units/delete_ws_unit_batch_result_dto.h"
#include "data/units/list_ws_units_response_dto.h"
#include "data/units/unit_mappers.h"
#include "data/units/unit_model.h"
#include "data/units/units_list_paginated_dto.h"
#include "data/units/ws_unit_model.h"
#include "domain/units/delete_unit_batch_result.h"
#include "domain/units/delete_ws_unit_batch_result.h"
#include "domain/units/paginated_units.h"
#include "domain/units/paginated_ws_units.h"

// Values are matched to the entity's fields by position, so a reordered field there needs the same
// change here.
inline Unit toDomain(const UnitModel &m) { return Unit{m.id, m.name, toDomain(m.units), m.createdAt, m.updatedAt}; }

// An absent sourceId is passed on as an empty optional, not as 0.
inline WsUnit toDomain(const WsUnitModel &m) {
    return WsUnit{m.id, m.workspaceId, m.name, toDomain(m.units), m.sourceId, m.createdAt, m.updatedAt};
}

// The one conversion back, used by every repository that sends unit sets.
inline UnitDataModel unitDataToModel(const UnitData &d) {
    UnitDataModel m;
    m.base = UnitItemModel{d.base.name, d.base.fullName, d.base.toBase};
    m.additional.reserve(d.additional.size());
    for (const auto &[key, item] : d.additional)
        m.additional.append({key, UnitItemModel{item.name, item.fullName, item.toBase}});
    m.precision = d.precision;
    return m;
}

inline PaginatedUnits toDomain(const UnitsListPaginatedDto &dto) {
    PaginatedUnits p;
    for (const UnitModel &u : dto.units)
        p.items.append(toDomain(u));
    // The numbers describe the whole listing, not this page: with 43 sets and a limit of 20, page
    // 3 has 3 items while total stays 43.
    p.page = dto.page;
    p.limit = dto.limit;
    p.total = dto.total;
    p.totalPages = dto.totalPages;
    return p;
}

inline PaginatedWsUnits toDomain(const ListWsUnitsResponseDto &dto) {
    PaginatedWsUnits p;
    for (const WsUnitModel &u : dto.units)
        p.items.append(toDomain(u));
    p.total = dto.total;
    p.page = dto.page;
    p.limit = dto.limit;
    p.totalPages = dto.totalPages;
    return p;
}

inline DeleteUnitBatchResult toDomain(const DeleteUnitBatchResultDto &dto) {
    return DeleteUnitBatchResult{dto.deleted, dto.errors};
}

inline DeleteWsUnitBatchResult toDomain(const DeleteWsUnitBatchResultDto &dto) {
    return DeleteWsUnitBatchResult{dto.deleted, dto.errors};
}
