/*
 * Builds the functions through which the reports controller asks for a report's parameters and
 * shows its outcome, all on real widgets. The controller passes in a context object, which is
 * turned back into a widget to open the dialog over. Both product pickers run through one shared
 * helper and differ in where their pages come from: the whole catalogue or the balance of one
 * stock. The functions that need the controller watch it through a guarded pointer and give up
 * quietly once it is gone.
 */
#include "screens/reports/ws_reports_dialogs.h"

#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/shared/catalogue/paged_picker_dialog.h"
#include "screens/shared/catalogue/product_search_dialog.h"
#include "screens/reports/report_dialog.h"
#include "screens/reports/report_period_dialog.h"
#include "screens/reports/report_table_builder.h"
#include "core/utils/detach_task.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"

#include <QPointer>
#include <QWidget>

namespace {

// The cast gives null for a null context and for one that is not a widget, so a caller that needs
// a real host has to check the result.
QWidget* widgetOf(QObject* context)
{
    return qobject_cast<QWidget*>(context);
}

QCoro::Task<std::optional<Product>> pickWith(QWidget* context, ProductSearchDialogArgs args)
{
    // The handler below writes into this local by reference. That holds because the coroutine's
    // frame lives until the awaited dialog task has ended. A dialog closed without a choice leaves
    // it empty, which the caller reads as cancelled.
    std::optional<Product> chosen;
    args.title = kitTranslate(TR_KEY("ws_stock_select_product"));
    args.onSelected = [&chosen](PagedPickerDialog* dialog, Product p) {
        chosen = std::move(p);
        dialog->accept();
    };
    auto task = showProductSearchDialog(context, args);
    co_await std::move(task);
    co_return chosen;
}

// A product of a stock's balance as the product picker lists it.
Product productOf(const StockProductEntry& e)
{
    // Fields not set here keep the defaults of Product. The active flag is set here rather than
    // read from the entry.
    Product p;
    p.id = e.productId;
    p.name = e.productName;
    p.fullName = e.productFullName;
    p.model = e.productModel;
    p.article = e.productArticle;
    p.units = e.productUnits;
    p.isActive = true;
    return p;
}

} // namespace

WsReportsDialogs widgetReportsDialogs(WsReportsController* controller)
{
    QPointer<WsReportsController> owner(controller);
    WsReportsDialogs d;
    d.pickDateRange = [](QObject* context) { return ReportPeriodDialog::pick(widgetOf(context)); };
    d.pickProduct = [owner](QObject* context) {
        // The inner lambda captures nothing and takes its values as parameters, which are copied
        // into the coroutine's frame. A capturing coroutine would read its captures from the
        // closure object, which may be destroyed while the dialog is still open.
        return [](QPointer<WsReportsController> owner, QObject* context) -> QCoro::Task<std::optional<Product>> {
            if (!owner)
                co_return std::nullopt;
            ProductSearchDialogArgs args;
            // The closure shares ownership of the use cases, so pages can still load if the
            // controller goes away under the open dialog.
            args.fetchPage = [products = owner->productsUseCases()](int page, int limit,
                                                                    std::optional<QString> search) {
                // Mind the order: the picker hands over page then limit, while listProducts takes
                // limit first. Page 2 with 50 rows becomes `listProducts(50, 2, ...)`.
                return products->listProducts(limit, page, search, true);
            };
            auto task = pickWith(widgetOf(context), std::move(args));
            co_return co_await std::move(task);
        }(owner, context);
    };
    d.pickProductOnStock = [owner](QObject* context, QString stockId) {
        return [](QPointer<WsReportsController> owner, QObject* context,
                  QString stockId) -> QCoro::Task<std::optional<Product>> {
            if (!owner)
                co_return std::nullopt;
            ProductSearchDialogArgs args;
            args.fetchPage = [stocks = owner->stocksUseCases(), stockId](int page, int limit,
                                                                        std::optional<QString> search) {
                // Stock pages have another type than the picker expects, so the call has to be
                // awaited and converted here, not just returned as in pickProduct.
                return [](std::shared_ptr<WsStocksUseCases> stocks, QString stockId, int page, int limit,
                          std::optional<QString> search) -> QCoro::Task<PaginatedProducts> {
                    auto task = stocks->listProductsPaginated(stockId, page, limit, search);
                    const PaginatedStockProducts got = co_await std::move(task);
                    PaginatedProducts out;
                    // The paging numbers carry over unchanged because the entries are converted
                    // one to one.
                    out.page = got.page;
                    out.limit = got.limit;
                    out.total = got.total;
                    out.totalPages = got.totalPages;
                    for (const StockProductEntry& e : got.items)
                        out.items.append(productOf(e));
                    co_return out;
                }(stocks, stockId, page, limit, std::move(search));
            };
            auto task = pickWith(widgetOf(context), std::move(args));
            co_return co_await std::move(task);
        }(owner, context, std::move(stockId));
    };
    d.showReport = [owner](QObject* context) {
        QWidget* host = widgetOf(context);
        // The controller has to hold its result, title and lines before this is called; without a
        // result or a host widget no window opens.
        if (!owner || !host || !owner->report())
            return;
        auto* dialog = new ReportDialog(host, owner->title(), owner->contextLines(),
                                        buildReportTable(*owner->report(), owner->supplyMode()));
        // Through the runner, like every dialog of the session, which closes
        // them when the session ends; it deletes the window when it closes.
        detachTask(KitDialogRunner::run(dialog));
    };
    d.showFailure = [](QObject*, QString text) { AppTooltipNotifier::instance().showErrorText(text); };
    addReportStockPickers(d, controller);
    return d;
}
