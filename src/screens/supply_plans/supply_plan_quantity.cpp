#include "screens/supply_plans/supply_plan_quantity.h"

#include <QRegularExpression>

namespace SupplyPlanQuantity {

std::optional<QString> normalizePositive(const QString& typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            return text;
        }
    }
    return std::nullopt; // zero
}

} // namespace SupplyPlanQuantity
