/*
 * Hands typed quantities to typedDecimal with its positive range, so zero yields none.
 */
#include "screens/supply_plans/supply_plan_quantity.h"

#include "core/text/exact_decimal.h"

namespace SupplyPlanQuantity {

std::optional<QString> normalizePositive(const QString& typed)
{
    return typedDecimal(typed, TypedDecimalRange::positive);
}

} // namespace SupplyPlanQuantity
