/*
 * Connects the shared stock picker and position dialog to the supply-plan screen. Both pickers
 * load top-level stocks through topStocksOf but differ in their rules: a provider comes from
 * another branch, a move target from the same one, with lower levels read through loadChildren.
 * The rules compare dotted paths, whose first segment identifies the branch.
 */
#include "screens/supply_plans/supply_plan_stock_pickers.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "screens/shared/stocks/edit_supply_plan_dialog.h"
#include "screens/shared/stocks/stock_paths.h"
#include "screens/shared/stocks/stock_picker_dialog.h"
#include "screens/shared/stocks/stock_tree.h"
#include "screens/supply_plans/ws_supply_plan_list_controller.h"
#include "core/text/exact_decimal.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>

namespace {

// The top level of the workspace's stock tree, read through the controller
// (nothing once it is gone).
StockLevelLoader topStocksOf(QPointer<WsSupplyPlanListController> c)
{
    // The loader holds a QPointer since the controller may be gone by the time it is called;
    // passing it on as a parameter keeps it in the coroutine's frame across the await.
    return [c]() {
        return [](QPointer<WsSupplyPlanListController> c) -> QCoro::Task<QList<Stock>> {
            if (!c) {
                co_return QList<Stock>{};
            }
            co_return co_await c->listTopStocks();
        }(c);
    };
}

} // namespace

namespace SupplyPlanStockPickers {

bool isProviderCandidate(const Stock& candidate, const Stock& target)
{
    // The whole candidate path is compared with the target's first segment: for target "a.b.c",
    // "a" fails and "d" passes. "a.x" would pass too, so the test relies on top-level candidates,
    // which pickProvider requests with topLevelOnly.
    return candidate.path != target.path.section(QLatin1Char('.'), 0, 0);
}

bool isMoveTarget(const Stock& candidate, const Stock& moved)
{
    // For moved "a.b", "a" and "a.c" pass, "d" fails on the first segment, and "a.b" and "a.b.c"
    // fail the descendant test. A top-level stock therefore has no move target.
    return candidate.path.section(QLatin1Char('.'), 0, 0) == moved.path.section(QLatin1Char('.'), 0, 0) &&
           !StockTree::isSameOrDescendant(moved, candidate);
}

QCoro::Task<std::optional<Stock>> pickProvider(QWidget* context, WsSupplyPlanListController* controller, Stock target)
{
    QPointer<WsSupplyPlanListController> c(controller);
    const StockLevelLoader top = topStocksOf(c);
    StockPickerOptions options;
    options.title = kitTranslate(TR_KEY("ws_supply_plan_select_provider"));
    options.topLevelOnly = true;
    options.filter = [target](const Stock& s) { return isProviderCandidate(s, target); };
    std::optional<Stock> picked = co_await showStockPickerDialog(context, top, options);
    co_return picked;
}

QCoro::Task<std::optional<Stock>> pickMoveTarget(QWidget* context, WsSupplyPlanListController* controller,
                                                 Stock moved)
{
    QPointer<WsSupplyPlanListController> c(controller);
    const StockLevelLoader top = topStocksOf(c);
    StockPickerOptions options;
    options.title = Translator::translate(TR_KEY("ws_stock_move_title"), {{QStringLiteral("name"), moved.name}});
    options.loadChildren = [c](QString parentId) {
        return [](QPointer<WsSupplyPlanListController> c, QString parentId) -> QCoro::Task<QList<Stock>> {
            if (!c) {
                co_return QList<Stock>{};
            }
            co_return co_await c->listChildStocks(parentId);
        }(c, std::move(parentId));
    };
    options.canSelect = [moved](const Stock& s) { return isMoveTarget(s, moved); };
    std::optional<Stock> picked = co_await showStockPickerDialog(context, top, options);
    co_return picked;
}

QCoro::Task<void> editPosition(QWidget* context, SupplyPlan plan,
                               std::function<QCoro::Task<bool>(QString quantity, std::optional<QString> note)> save)
{
    const QString quantity = formatDecimal(plan.plannedQty);
    co_await showEditSupplyPlanDialog(context, plan.note, quantity, save, plan.productName, plan.providerName);
}

} // namespace SupplyPlanStockPickers
