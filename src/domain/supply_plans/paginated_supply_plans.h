#pragma once

#include "domain/supply_plans/supply_plan.h"

#include <QList>

// The positions read for a target stock and how many it has.
struct PaginatedSupplyPlans {
    QList<SupplyPlan> items;
    int total = 0;

    bool isIncomplete() const { return total > items.size(); }
};
