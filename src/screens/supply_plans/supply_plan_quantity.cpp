#include "screens/supply_plans/supply_plan_quantity.h"

#include "core/text/exact_decimal.h"

namespace SupplyPlanQuantity {

std::optional<QString> normalizePositive(const QString& typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<ExactDecimal> value = ExactDecimal::parse(text);
    if (!value || value->isZero() || value->isNegative()) {
        return std::nullopt;
    }
    return text;
}

} // namespace SupplyPlanQuantity
