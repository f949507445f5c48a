#pragma once

// Supply-plan transfer objects to their entities.

#include "data/batch_result_mappers.h"
#include "data/documents/documents_mappers.h"
#include "data/supply_plans/list_substitutions_paginated_response_dto.h"
#include "data/supply_plans/supply_plan_full_model.h"
#include "domain/batch_result.h"
#include "domain/supply_plans/paginated_substitutions.h"
#include "domain/supply_plans/supply_plan.h"

// The initializer is positional, so its order must follow SupplyPlan's fields; swapped QStrings
// would still compile. targetName, both timestamps and the documents aren't carried over.
inline SupplyPlan toDomain(const SupplyPlanFullModel &m) {
    return SupplyPlan{m.id,          m.providerId,     m.providerName,     m.targetId,
                      m.productId,   m.productName,    m.productModel,     m.productArticle,
                      m.manufacturerName, m.unitName,  m.plannedQty,       m.note};
}

inline SupplyPlanSubstitution toDomain(const SubstitutionModel &m) {
    return SupplyPlanSubstitution{m.id,        m.substituteProductId, m.qtyPlanned,        m.qtySubstitute,
                                  m.reason,    m.createdAt,           m.cancelledAt,       toDomain(m.documents)};
}

// Calls the SubstitutionModel overload, which must therefore be declared above.
inline SupplyPlanSubstitutionView toDomain(const SubstitutionViewModel &m) {
    return SupplyPlanSubstitutionView{toDomain(m.substitution), m.substituteProductName, m.substituteProductModel,
                                      m.userName};
}

// Only the items and the total pass on; page, limit and totalPages stay in the DTO.
inline PaginatedSubstitutions toDomain(const ListSubstitutionsPaginatedResponseDto &dto) {
    PaginatedSubstitutions out;
    out.items.reserve(dto.substitutions.size());
    for (const SubstitutionViewModel &v : dto.substitutions)
        out.items.append(toDomain(v));
    out.total = int(dto.total);
    return out;
}
