#include "screens/supply_plans/supply_plan_stock_pickers.h"

#include "screens/stocks/stock_paths.h"
#include "screens/stocks/stock_tree.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"

namespace SupplyPlanStockPickers {

bool isProviderCandidate(const Stock& candidate, const Stock& target)
{
    return candidate.path != target.path.section(QLatin1Char('.'), 0, 0);
}

bool isMoveTarget(const Stock& candidate, const Stock& moved)
{
    return candidate.path.section(QLatin1Char('.'), 0, 0) == moved.path.section(QLatin1Char('.'), 0, 0) &&
           !StockTree::isSameOrDescendant(moved, candidate);
}

QCoro::Task<std::optional<Stock>> pickProvider(QWidget*, WsSupplyPlanListController*, Stock)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<Stock>> pickMoveTarget(QWidget*, WsSupplyPlanListController*, Stock)
{
    co_return std::nullopt;
}

QCoro::Task<void> editPosition(QWidget*, SupplyPlan, std::function<QCoro::Task<bool>(QString, std::optional<QString>)>)
{
    co_return;
}

} // namespace SupplyPlanStockPickers
