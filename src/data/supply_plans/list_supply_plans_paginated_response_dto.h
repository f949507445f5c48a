/*
 * Carries a page of plans from the client to WsSupplyPlansRepositoryImpl, which keeps its plans
 * and total.
 */
#pragma once

#include "data/supply_plans/supply_plan_full_model.h"

#include <QList>
#include <QVariantMap>

namespace morlan {
class ListSupplyPlansPaginatedResponse;
}

// One page of a target stock's plan positions, from ListSupplyPlansPaginatedResponse.
struct ListSupplyPlansPaginatedResponseDto {
    QList<SupplyPlanFullModel> plans;
    // Wider than the int fields below; the repository narrows it to int.
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static ListSupplyPlansPaginatedResponseDto fromProto(const morlan::ListSupplyPlansPaginatedResponse &reply);
    QVariantMap toJson() const;
};
