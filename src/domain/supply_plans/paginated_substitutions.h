#pragma once

#include "domain/supply_plans/supply_plan_substitution_view.h"

#include <QList>

// The substitutions read for a position and how many it has.
struct PaginatedSubstitutions {
    QList<SupplyPlanSubstitutionView> items;
    int total = 0;

    bool isIncomplete() const { return total > items.size(); }
};
