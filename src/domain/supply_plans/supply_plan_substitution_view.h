#pragma once

#include "domain/supply_plans/supply_plan_substitution.h"

#include <QString>

// A substitution with the names the substitutions dialog shows.
struct SupplyPlanSubstitutionView {
    SupplyPlanSubstitution substitution;
    QString substituteProductName;
    QString substituteProductModel;
    QString userName; // who created it
};
