#pragma once

#include "domain/stocks/stock.h"
#include "domain/supply_plans/supply_plan.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
class WsSupplyPlanListController;

// The stock pickers and the position editor as the supply-plan screen uses
// them.
namespace SupplyPlanStockPickers {

// A provider for positions of `target`: a top-level stock outside the
// target's own branch. None when cancelled.
QCoro::Task<std::optional<Stock>> pickProvider(QWidget* context, WsSupplyPlanListController* controller,
                                               Stock target);
// The new parent of `moved`: a stock of its own branch, neither the stock
// itself nor one of its descendants. None when cancelled.
QCoro::Task<std::optional<Stock>> pickMoveTarget(QWidget* context, WsSupplyPlanListController* controller,
                                                 Stock moved);
// Whether `candidate` may be offered as the provider of positions of `target`.
bool isProviderCandidate(const Stock& candidate, const Stock& target);
// Whether `candidate` may be offered as the new parent of `moved`.
bool isMoveTarget(const Stock& candidate, const Stock& moved);

// Edits the quantity and note of `plan`; `save` gets the trimmed quantity
// and the trimmed note or none, and the dialog closes when it answers true.
QCoro::Task<void> editPosition(QWidget* context, SupplyPlan plan,
                               std::function<QCoro::Task<bool>(QString quantity, std::optional<QString> note)> save);

} // namespace SupplyPlanStockPickers
