/*
 * Installs three picker functions on the reports dialogs, and each one opens a shared stock picker
 * and converts its result into report choices. The stock use cases are fetched from the controller
 * once, during installation, and the functions then work through copies of the loaders instead of
 * the controller. A picker that ends without a result passes nullopt on to the caller.
 */
#include "screens/reports/ws_reports_dialogs.h"

#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/shared/stocks/stock_picker_dialog.h"

#include <QWidget>

namespace {

// The initializer is positional, path first and stock second, so it depends on the order that
// ReportStockChoice expects.
ReportStockChoice choiceOf(const StockWithPath& picked)
{
    return ReportStockChoice{picked.fullPathName, picked.stock};
}

} // namespace

void addReportStockPickers(WsReportsDialogs& dialogs, WsReportsController* controller)
{
    // The loaders hold the use cases themselves, so a picker left open
    // after the screen closed still loads safely.
    const std::shared_ptr<WsStocksUseCases> stocks = controller->stocksUseCases();
    StockLevelLoader topLevel = [stocks] { return stocks->listTopLevelStocks(); };
    StockChildrenLoader children = [stocks](QString parentId) { return stocks->listNextLevelStocks(parentId); };
    StockSubtreeLoader subtree = [stocks](QString stockId) { return stocks->listStockSubtree(stockId); };

    dialogs.pickStockWithPath = [topLevel, children](QObject* context, QString title) {
        // The coroutine lambda captures nothing and takes its data as by-value parameters, which
        // are copied into the coroutine frame. Captures would live in the temporary closure, which
        // is gone once the coroutine has suspended.
        return [](StockLevelLoader topLevel, StockChildrenLoader children, QObject* context,
                  QString title) -> QCoro::Task<std::optional<ReportStockChoice>> {
            auto task = showStockPickerDialogWithPath(qobject_cast<QWidget*>(context), topLevel, title, children);
            const std::optional<StockWithPath> picked = co_await std::move(task);
            if (!picked)
                co_return std::nullopt;
            co_return choiceOf(*picked);
        }(topLevel, children, context, std::move(title));
    };
    dialogs.pickTopLevelStockWithPath = [topLevel](QObject* context) {
        return [](StockLevelLoader topLevel, QObject* context) -> QCoro::Task<std::optional<ReportStockChoice>> {
            // No title of its own: the picker shows its default one.
            auto task = showStockPickerDialogWithPath(qobject_cast<QWidget*>(context), topLevel, QString(), {}, true);
            const std::optional<StockWithPath> picked = co_await std::move(task);
            if (!picked)
                co_return std::nullopt;
            co_return choiceOf(*picked);
        }(topLevel, context);
    };
    dialogs.pickStocks = [topLevel, children, subtree](QObject* context, QString title) {
        return [](StockLevelLoader topLevel, StockChildrenLoader children, StockSubtreeLoader subtree, QObject* context,
                  QString title) -> QCoro::Task<std::optional<QList<ReportStockChoice>>> {
            // The loaders go in as children, subtree, top level, whereas the single picker takes
            // the top level first.
            auto task = showMultiStockPickerDialog(qobject_cast<QWidget*>(context), children, subtree, topLevel, title);
            const std::optional<QList<StockWithPath>> picked = co_await std::move(task);
            if (!picked)
                co_return std::nullopt;
            // A result holding no stocks stays an empty list, distinct from nullopt.
            QList<ReportStockChoice> out;
            for (const StockWithPath& p : *picked)
                out.append(choiceOf(p));
            co_return out;
        }(topLevel, children, subtree, context, std::move(title));
    };
}
