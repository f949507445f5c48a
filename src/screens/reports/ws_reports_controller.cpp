/*
 * Takes a workspace report from its catalogue entry to a stored result and a dialog. The show
 * methods collect what they need through the injected dialogs, bind it into a loader lambda and
 * pass that on: runStockPeriod leads to runPeriod, and runPeriod and runStock lead to runReport,
 * which does the request. A cancelled dialog ends the chain before runReport, so the previous
 * title, lines and report stay untouched. Because dialogs and requests suspend the coroutines,
 * `self` is checked before members are used again, and `_generation` lets only the latest run
 * store its result. onInit must have filled the services before a report is started.
 */
#include "screens/reports/ws_reports_controller.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/errors/api_exception.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "domain/products/products_use_cases.h"
#include "domain/reports/ws_reports_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/reports/report_table_builder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReports, "morlan.reports")

namespace {

// Gives the differently typed requests the one type a Loader returns. The task is a by-value
// parameter, so it lives in this coroutine's frame during the wait; an exception from it passes
// through to runReport.
template <typename R>
QCoro::Task<WsReport> asReport(QCoro::Task<R> task)
{
    R result = co_await std::move(task);
    co_return WsReport(std::move(result));
}

// Filters before the result reaches runReport, so `_report` never holds the entries that
// underFulfilledOnly drops.
QCoro::Task<WsReport> underFulfilled(QCoro::Task<SupplyFulfillmentReport> task)
{
    SupplyFulfillmentReport all = co_await std::move(task);
    co_return WsReport(underFulfilledOnly(all));
}

// Rethrows the stored exception to choose the text by type. ApiException is tried first because
// its text comes from toString(), not what(); something that is no std::exception still gets a
// fixed text.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Ids in the picker's order and a map from id to path (a later duplicate
// overwrites the earlier path).
std::pair<QStringList, QMap<QString, QString>> idsAndPaths(const QList<ReportStockChoice>& choices)
{
    QStringList ids;
    QMap<QString, QString> paths;
    // Ids A, B, A give a list of three ids but a map of two paths.
    for (const ReportStockChoice& c : choices) {
        ids.append(c.stock.id);
        paths.insert(c.stock.id, c.fullPathName);
    }
    return {ids, paths};
}

} // namespace

WsReportsController::WsReportsController(WsReportsServices services, WsReportsDialogs dialogs, QObject* parent)
    : MyController(parent), _services(std::move(services)), _dialogs(std::move(dialogs))
{
}

WsReportsController::~WsReportsController() = default;

// Only services left null are fetched, so those passed to the constructor are kept. The show
// methods copy `_services.reports` into their loaders, so a service set after a report was started
// does not affect that run.
void WsReportsController::onInit()
{
    if (!_services.reports)
        _services.reports = getIt().getShared<WsReportsUseCases>();
    if (!_services.stocks)
        _services.stocks = getIt().getShared<WsStocksUseCases>();
    if (!_services.products)
        _services.products = getIt().getShared<ProductsUseCases>();
    MyController::onInit();
}

// The list is built on the first call and holds text keys and method pointers, not translated
// texts or objects. One list therefore serves every language and controller; the caller translates
// the keys and calls the method on an instance. A new report needs an entry here besides its show
// method.
const QList<WsReportGroup>& WsReportsController::catalogue()
{
    using C = WsReportsController;
    static const QList<WsReportGroup> groups{
        {TR_KEY("rpt_group_supply_plans"),
         {{TR_KEY("rpt_item_supply_statement_title"), TR_KEY("rpt_item_supply_statement_subtitle"), &C::showSupplyStatement},
          {TR_KEY("rpt_item_supply_fulfillment_title"), TR_KEY("rpt_item_supply_fulfillment_subtitle"), &C::showSupplyFulfillment},
          {TR_KEY("rpt_item_supply_under_title"), TR_KEY("rpt_item_supply_under_subtitle"), &C::showSupplyUnderfulfillment},
          {TR_KEY("rpt_item_supply_over_title"), TR_KEY("rpt_item_supply_over_subtitle"), &C::showOverSupply}}},
        {TR_KEY("rpt_group_balances"),
         {{TR_KEY("rpt_item_stock_balance_title"), TR_KEY("rpt_item_stock_balance_subtitle"), &C::showStockBalance},
          {TR_KEY("rpt_item_org_balance_title"), TR_KEY("rpt_item_org_balance_subtitle"), &C::showOrgBalance},
          {TR_KEY("rpt_item_turnover_title"), TR_KEY("rpt_item_turnover_subtitle"), &C::showTurnover},
          {TR_KEY("rpt_item_product_card_title"), TR_KEY("rpt_item_product_card_subtitle"), &C::showProductCard},
          {TR_KEY("rpt_item_product_movements_title"), TR_KEY("rpt_item_product_movements_subtitle"), &C::showProductMovements}}},
        {TR_KEY("rpt_group_transfers"),
         {{TR_KEY("rpt_item_stock_transfers_title"), TR_KEY("rpt_item_stock_transfers_subtitle"), &C::showStockTransfers},
          {TR_KEY("rpt_item_incoming_title"), TR_KEY("rpt_item_incoming_subtitle"), &C::showIncoming},
          {TR_KEY("rpt_item_outgoing_title"), TR_KEY("rpt_item_outgoing_subtitle"), &C::showOutgoing}}},
        {TR_KEY("rpt_group_settlements"),
         {{TR_KEY("rpt_item_org_debts_title"), TR_KEY("rpt_item_org_debts_subtitle"), &C::showOrganizationDebts},
          {TR_KEY("rpt_item_settlement_provider_title"), TR_KEY("rpt_item_settlement_provider_subtitle"), &C::showSettlementByProvider},
          {TR_KEY("rpt_item_settlement_target_title"), TR_KEY("rpt_item_settlement_target_subtitle"), &C::showSettlementByTarget},
          {TR_KEY("rpt_item_settlement_summary_title"), TR_KEY("rpt_item_settlement_summary_subtitle"), &C::showSettlementSummary}}},
        {TR_KEY("rpt_group_special"),
         {{TR_KEY("rpt_item_inventory_title"), TR_KEY("rpt_item_inventory_subtitle"), &C::showInventory},
          {TR_KEY("rpt_item_storno_title"), TR_KEY("rpt_item_storno_subtitle"), &C::showStorno},
          {TR_KEY("rpt_item_user_activity_title"), TR_KEY("rpt_item_user_activity_subtitle"), &C::showUserActivity},
          {TR_KEY("rpt_item_abc_title"), TR_KEY("rpt_item_abc_subtitle"), &C::showAbcAnalysis}}},
    };
    return groups;
}

// The local conversion comes before the time is cut off, and it can change the day: 22:30 UTC is
// already the next day in a UTC+3 zone.
QString WsReportsController::requestDate(const QDateTime& value)
{
    return value.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Converts to local time just as requestDate does, so the day shown is the day requested. Keep the
// two in step.
QString WsReportsController::displayDate(const QDateTime& value)
{
    return value.toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString WsReportsController::periodLine(const ReportPeriod& period)
{
    return Translator::translate(TR_KEY("rpt_info_period"), {{QStringLiteral("from"), displayDate(period.start)},
                                                             {QStringLiteral("to"), displayDate(period.end)}});
}

QString WsReportsController::stockLine(const QString& path)
{
    return Translator::translate(TR_KEY("rpt_info_stock"), {{QStringLiteral("value"), path}});
}

QString WsReportsController::stocksLine(const QStringList& paths)
{
    return Translator::translate(TR_KEY("rpt_info_stocks"), {{QStringLiteral("value"), paths.join(QStringLiteral(", "))}});
}

// All reports end here. The arguments are taken by value since the coroutine outlives the caller's
// expressions. Title, lines and mode are set before the request, the report only after it
// succeeds, so a failed run leaves `_report` as it was. A run that has been overtaken by a newer
// one ends silently, whether it succeeded or failed.
QCoro::Task<void> WsReportsController::runReport(QObject* context, QString title, Loader loader,
                                                 QStringList contextLines, SupplyReportMode mode)
{
    // Either object may be destroyed while the request is pending. A QPointer then turns null,
    // whereas `this` and `context` would dangle.
    QPointer<WsReportsController> self(this);
    QPointer<QObject> shown(context);
    // A run reads the workspace's content: its failure means nothing once
    // that workspace has been left.
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    // If run 5 is still waiting when run 6 starts, the counter reads 6 when run 5 returns, and run
    // 5 gives up. It also leaves `_running` alone, because that now belongs to run 6.
    const quint64 generation = ++_generation;
    _title = title;
    _contextLines = contextLines;
    _supplyMode = mode;
    _running = true;
    update();
    std::exception_ptr failure;
    try {
        // The loader is called inside the try block, so an exception thrown while the request is
        // being set up is handled like one from the wait.
        QCoro::Task<WsReport> task = loader();
        WsReport result = co_await std::move(task);
        // Must come before the assignment to `_report`, which would otherwise write into a
        // destroyed controller or replace a newer run's result.
        if (!self || generation != self->_generation) {
            qCDebug(lcReports) << "dropped the result of a superseded run:" << title;
            co_return;
        }
        _report = std::move(result);
    } catch (...) {
        // Only remembered here, so that the failure of a superseded run meets the check below and
        // shows no dialog.
        failure = std::current_exception();
    }
    // Covers the failure path, which jumped over the check inside the try block. `self` is tested
    // first because `_generation` may be read only while the controller exists.
    if (!self || generation != _generation)
        co_return;
    // Cleared before the context is checked: when only the context is gone, the controller lives
    // on and must not stay marked as running.
    _running = false;
    update();
    if (!shown)
        co_return;
    if (failure) {
        if (_dialogs.showFailure) {
            // Uses the scope taken before the request, not one taken now, since the user may have
            // moved to another workspace in the meantime.
            const AppMessageScopeGuard within(seen);
            _dialogs.showFailure(shown, title + QStringLiteral(": ") + failureText(failure));
        }
    } else if (_dialogs.showReport) {
        // The dialog receives only the context; the report itself is not passed but waits in
        // `_report`, which is why it has to be stored first.
        _dialogs.showReport(shown);
    }
}

// An empty title selects the general stock title. A missing picker gives the same empty result as
// a cancelled one, so callers have a single case to handle.
QCoro::Task<std::optional<ReportStockChoice>> WsReportsController::pickStock(QObject* context, QString title)
{
    if (title.isEmpty())
        title = Translator::translate(TR_KEY("rpt_pick_stock_title"));
    if (!_dialogs.pickStockWithPath)
        co_return std::nullopt;
    // The copy lives in this coroutine's frame. If the callback is a lambda coroutine, its
    // captures must outlast the wait, even when the controller and its `_dialogs` are destroyed
    // while the picker is open. The other methods copy their pickers for the same reason.
    const auto pickStockWithPath = _dialogs.pickStockWithPath;
    auto task = pickStockWithPath(context, title);
    std::optional<ReportStockChoice> choice = co_await std::move(task);
    co_return choice;
}

// The picked stock is used twice: its id goes to the loader and its full path becomes the only
// context line. An empty `pickTitleKey` is passed on as an empty title, for which pickStock puts
// in its default. Titles are given as keys and translated here.
QCoro::Task<void> WsReportsController::runStock(QObject* context, QString pickTitleKey, QString titleKey,
                                                StockLoader loader, SupplyReportMode mode)
{
    QPointer<WsReportsController> self(this);
    const QString pickTitle = pickTitleKey.isEmpty() ? QString() : Translator::translate(pickTitleKey);
    auto stockTask = pickStock(context, pickTitle);
    const std::optional<ReportStockChoice> s = co_await std::move(stockTask);
    // The controller is tested together with the choice because runReport below is a member call
    // and must not run on a destroyed object.
    if (!self || !s)
        co_return;
    // Binds the id, turning the one-argument loader into the argument-free form runReport expects.
    // Both captures are copies, so the lambda does not depend on this frame.
    Loader run = [loader, id = s->stock.id] { return loader(id); };
    auto task = runReport(context, Translator::translate(titleKey), std::move(run), {stockLine(s->fullPathName)}, mode);
    co_await std::move(task);
}

// `contextLines` is taken by value so that the period can be added as the last line, after
// whatever the caller put in, such as the stock. No supply mode is passed, as the mode matters
// only for fulfilment reports.
QCoro::Task<void> WsReportsController::runPeriod(QObject* context, QString titleKey, PeriodLoader loader,
                                                 QStringList contextLines)
{
    QPointer<WsReportsController> self(this);
    const auto pickDateRange = _dialogs.pickDateRange;
    auto periodTask = pickDateRange(context);
    const std::optional<ReportPeriod> period = co_await std::move(periodTask);
    if (!self || !period)
        co_return;
    // Dates become texts here, once, so the loaders deal with plain yyyy-MM-dd strings and need no
    // time zone handling of their own.
    Loader run = [loader, from = requestDate(period->start), to = requestDate(period->end)] {
        return loader(from, to);
    };
    contextLines.append(periodLine(*period));
    auto task = runReport(context, Translator::translate(titleKey), std::move(run), contextLines);
    co_await std::move(task);
}

// Asks for the stock first and the period second; cancelling either one stops the report. The
// context lines follow the same order.
QCoro::Task<void> WsReportsController::runStockPeriod(QObject* context, QString titleKey, StockPeriodLoader loader)
{
    QPointer<WsReportsController> self(this);
    auto stockTask = pickStock(context);
    const std::optional<ReportStockChoice> stock = co_await std::move(stockTask);
    if (!self || !stock)
        co_return;
    // Fixes the third argument, so a loader of (from, to, id) becomes the (from, to) form
    // runPeriod takes. The id comes last in a StockPeriodLoader, and the order matters because all
    // three are QStrings.
    PeriodLoader run = [loader, id = stock->stock.id](QString from, QString to) { return loader(from, to, id); };
    auto task = runPeriod(context, titleKey, std::move(run), {stockLine(stock->fullPathName)});
    co_await std::move(task);
}

// Asks for the supply stock, then for the stocks to be supplied. No context lines are passed,
// because this report names its stocks in its own lines, see supplyStatementContextLines.
QCoro::Task<void> WsReportsController::showSupplyStatement(QObject* context)
{
    QPointer<WsReportsController> self(this);
    auto supplyTask = pickStock(context, Translator::translate(TR_KEY("rpt_pick_supply_stock_title")));
    const std::optional<ReportStockChoice> supply = co_await std::move(supplyTask);
    if (!self || !supply)
        co_return;
    const auto pickStocks = _dialogs.pickStocks;
    auto stocksTask = pickStocks(context, Translator::translate(TR_KEY("rpt_pick_stocks_title")));
    const std::optional<QList<ReportStockChoice>> stocks = co_await std::move(stocksTask);
    // Confirming the picker with nothing chosen counts as cancelling, so the request never goes
    // out with an empty id list.
    if (!self || !stocks || stocks->isEmpty())
        co_return;
    const auto [ids, paths] = idsAndPaths(*stocks);
    // The init-captures copy the structured bindings into the lambda, which then owns its lists.
    Loader load = [uc = _services.reports, ids = ids, paths = paths, s = *supply] {
        return asReport(uc->getSupplyStatement(ids, paths, s.stock.id, s.fullPathName));
    };
    auto task = runReport(context, Translator::translate(TR_KEY("rpt_title_supply_statement")), std::move(load));
    co_await std::move(task);
}

// `_services` is read before the first wait and no member is used after it, so no QPointer is
// needed here; runStock and runReport guard themselves. The other short show methods rely on this
// too.
QCoro::Task<void> WsReportsController::showSupplyFulfillment(QObject* context)
{
    StockLoader load = [uc = _services.reports](QString id) { return asReport(uc->getSupplyFulfillment(id)); };
    auto task = runStock(context, TR_KEY("rpt_pick_supply_stock_title"), TR_KEY("rpt_title_supply_fulfillment"),
                         std::move(load), SupplyReportMode::fulfillment);
    co_await std::move(task);
}

// Sends the same request as showSupplyFulfillment. The difference lies in the filter wrapped
// around the result and in the mode.
QCoro::Task<void> WsReportsController::showSupplyUnderfulfillment(QObject* context)
{
    StockLoader load = [uc = _services.reports](QString id) { return underFulfilled(uc->getSupplyFulfillment(id)); };
    auto task = runStock(context, TR_KEY("rpt_pick_supply_stock_title"), TR_KEY("rpt_title_supply_under"),
                         std::move(load), SupplyReportMode::underFulfillment);
    co_await std::move(task);
}

// Over-supply has a request of its own but shares the result type with fulfilment, so the mode is
// what tells the table builder them apart.
QCoro::Task<void> WsReportsController::showOverSupply(QObject* context)
{
    StockLoader load = [uc = _services.reports](QString id) { return asReport(uc->getOverSupply(id)); };
    auto task = runStock(context, TR_KEY("rpt_pick_supply_stock_title"), TR_KEY("rpt_title_supply_over"),
                         std::move(load), SupplyReportMode::overSupply);
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showStockBalance(QObject* context)
{
    QPointer<WsReportsController> self(this);
    const auto pickStocks = _dialogs.pickStocks;
    auto stocksTask = pickStocks(context, Translator::translate(TR_KEY("rpt_pick_stock_title")));
    const std::optional<QList<ReportStockChoice>> stocks = co_await std::move(stocksTask);
    if (!self || !stocks || stocks->isEmpty())
        co_return;
    const auto [ids, paths] = idsAndPaths(*stocks);
    // Taken from the choices and not from `paths`: a QMap iterates in id order and keeps one entry
    // per id, while this line should follow the picker's order.
    QStringList shownPaths;
    for (const ReportStockChoice& c : *stocks)
        shownPaths.append(c.fullPathName);
    Loader load = [uc = _services.reports, ids = ids, paths = paths] {
        return asReport(uc->getMultiStockBalance(ids, paths));
    };
    auto task = runReport(context, Translator::translate(TR_KEY("rpt_title_stock_balance")), std::move(load), {stocksLine(shownPaths)});
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showOrgBalance(QObject* context)
{
    QPointer<WsReportsController> self(this);
    const auto pickTopLevelStockWithPath = _dialogs.pickTopLevelStockWithPath;
    auto stockTask = pickTopLevelStockWithPath(context);
    const std::optional<ReportStockChoice> s = co_await std::move(stockTask);
    if (!self || !s)
        co_return;
    // The request goes by the picked stock's `inn`, not by its id as in the other stock reports;
    // the path serves only the context line.
    Loader load = [uc = _services.reports, inn = s->stock.inn] { return asReport(uc->getOrgBalance(inn)); };
    auto task = runReport(context, Translator::translate(TR_KEY("rpt_title_org_balance")), std::move(load), {stockLine(s->fullPathName)});
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showTurnover(QObject* context)
{
    StockPeriodLoader load = [uc = _services.reports](QString from, QString to, QString id) {
        return asReport(uc->getTurnover(from, to, id));
    };
    auto task = runStockPeriod(context, TR_KEY("rpt_title_turnover"), std::move(load));
    co_await std::move(task);
}

// Three dialogs in a fixed order: stock, product, period. The stock must come first because the
// product picker is given its id. The context lines name the stock and the period, not the
// product.
QCoro::Task<void> WsReportsController::showProductCard(QObject* context)
{
    QPointer<WsReportsController> self(this);
    auto stockTask = pickStock(context);
    const std::optional<ReportStockChoice> s = co_await std::move(stockTask);
    if (!self || !s)
        co_return;
    const auto pickProductOnStock = _dialogs.pickProductOnStock;
    auto productTask = pickProductOnStock(context, s->stock.id);
    const std::optional<Product> p = co_await std::move(productTask);
    if (!self || !p)
        co_return;
    PeriodLoader load = [uc = _services.reports, productId = p->id, stockId = s->stock.id](QString from, QString to) {
        return asReport(uc->getProductCard(from, to, productId, stockId));
    };
    auto task = runPeriod(context, TR_KEY("rpt_title_product_card"), std::move(load), {stockLine(s->fullPathName)});
    co_await std::move(task);
}

// Uses the picker that takes no stock, so the request carries only the product and the dates, and
// the period is the only context line.
QCoro::Task<void> WsReportsController::showProductMovements(QObject* context)
{
    QPointer<WsReportsController> self(this);
    const auto pickProduct = _dialogs.pickProduct;
    auto productTask = pickProduct(context);
    const std::optional<Product> p = co_await std::move(productTask);
    if (!self || !p)
        co_return;
    PeriodLoader load = [uc = _services.reports, productId = p->id](QString from, QString to) {
        return asReport(uc->getProductMovements(from, to, productId));
    };
    auto task = runPeriod(context, TR_KEY("rpt_title_product_movements"), std::move(load));
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showStockTransfers(QObject* context)
{
    QPointer<WsReportsController> self(this);
    // Two pickers in a row: each title says which end of the transfer it asks for.
    auto sourceTask = pickStock(context, Translator::translate(TR_KEY("rpt_pick_transfer_source_title")));
    const std::optional<ReportStockChoice> source = co_await std::move(sourceTask);
    if (!self || !source)
        co_return;
    auto destTask = pickStock(context, Translator::translate(TR_KEY("rpt_pick_transfer_dest_title")));
    const std::optional<ReportStockChoice> dest = co_await std::move(destTask);
    if (!self || !dest)
        co_return;
    // The request takes the destination before the source, the reverse of the picking order. Both
    // are QStrings, so the compiler would not notice a swap.
    PeriodLoader load = [uc = _services.reports, destId = dest->stock.id,
                         sourceId = source->stock.id](QString from, QString to) {
        return asReport(uc->getStockTransfers(from, to, destId, sourceId));
    };
    // Both ends go into one line, which runPeriod follows with the period.
    const QString route = Translator::translate(
        TR_KEY("rpt_info_transfer_route"),
        {{QStringLiteral("source"), source->fullPathName}, {QStringLiteral("dest"), dest->fullPathName}});
    auto task = runPeriod(context, TR_KEY("rpt_title_stock_transfers"), std::move(load), {route});
    co_await std::move(task);
}

// Differs from showOutgoing only in the request and the title; both leave the dialogs to
// runStockPeriod.
QCoro::Task<void> WsReportsController::showIncoming(QObject* context)
{
    StockPeriodLoader load = [uc = _services.reports](QString from, QString to, QString id) {
        return asReport(uc->getIncoming(from, to, id));
    };
    auto task = runStockPeriod(context, TR_KEY("rpt_title_incoming"), std::move(load));
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showOutgoing(QObject* context)
{
    StockPeriodLoader load = [uc = _services.reports](QString from, QString to, QString id) {
        return asReport(uc->getOutgoing(from, to, id));
    };
    auto task = runStockPeriod(context, TR_KEY("rpt_title_outgoing"), std::move(load));
    co_await std::move(task);
}

// Asks for the supplied stock with the general picker, then for the creditor with the top-level
// one. Each gets its own labelled line, since two plain stock lines would not say which is which.
QCoro::Task<void> WsReportsController::showOrganizationDebts(QObject* context)
{
    QPointer<WsReportsController> self(this);
    auto targetTask = pickStock(context, Translator::translate(TR_KEY("rpt_pick_target_stock_title")));
    const std::optional<ReportStockChoice> target = co_await std::move(targetTask);
    if (!self || !target)
        co_return;
    const auto pickTopLevelStockWithPath = _dialogs.pickTopLevelStockWithPath;
    auto creditorTask = pickTopLevelStockWithPath(context);
    const std::optional<ReportStockChoice> creditor = co_await std::move(creditorTask);
    if (!self || !creditor)
        co_return;
    // The creditor is passed first although it was picked second. The captures are named after
    // their roles to keep the two ids apart.
    Loader load = [uc = _services.reports, creditorId = creditor->stock.id, targetId = target->stock.id] {
        return asReport(uc->getOrganizationDebts(creditorId, targetId));
    };
    const QStringList lines{
        Translator::translate(TR_KEY("rpt_info_supply_to"), {{QStringLiteral("value"), target->fullPathName}}),
        Translator::translate(TR_KEY("rpt_info_creditor"), {{QStringLiteral("value"), creditor->fullPathName}})};
    auto task = runReport(context, Translator::translate(TR_KEY("rpt_title_org_debts")), std::move(load), lines);
    co_await std::move(task);
}

// The empty key makes the picker use its general title; showSettlementByTarget does the same.
QCoro::Task<void> WsReportsController::showSettlementByProvider(QObject* context)
{
    StockLoader load = [uc = _services.reports](QString id) { return asReport(uc->getSettlementByProvider(id)); };
    auto task = runStock(context, {}, TR_KEY("rpt_title_settlement_provider"), std::move(load));
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showSettlementByTarget(QObject* context)
{
    StockLoader load = [uc = _services.reports](QString id) { return asReport(uc->getSettlementByTarget(id)); };
    auto task = runStock(context, {}, TR_KEY("rpt_title_settlement_target"), std::move(load));
    co_await std::move(task);
}

// The only report without a dialog: it goes straight to runReport and has no context lines.
QCoro::Task<void> WsReportsController::showSettlementSummary(QObject* context)
{
    Loader load = [uc = _services.reports] { return asReport(uc->getSettlementSummary()); };
    auto task = runReport(context, Translator::translate(TR_KEY("rpt_title_settlement_summary")), std::move(load));
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showInventory(QObject* context)
{
    StockPeriodLoader load = [uc = _services.reports](QString from, QString to, QString id) {
        return asReport(uc->getInventoryReport(from, to, id));
    };
    auto task = runStockPeriod(context, TR_KEY("rpt_title_inventory"), std::move(load));
    co_await std::move(task);
}

// Needs no stock, so it enters the chain at runPeriod and the period is its only context line;
// showUserActivity works the same way.
QCoro::Task<void> WsReportsController::showStorno(QObject* context)
{
    PeriodLoader load = [uc = _services.reports](QString from, QString to) {
        return asReport(uc->getStornoReport(from, to));
    };
    auto task = runPeriod(context, TR_KEY("rpt_title_storno"), std::move(load));
    co_await std::move(task);
}

QCoro::Task<void> WsReportsController::showUserActivity(QObject* context)
{
    PeriodLoader load = [uc = _services.reports](QString from, QString to) {
        return asReport(uc->getUserActivity(from, to));
    };
    auto task = runPeriod(context, TR_KEY("rpt_title_user_activity"), std::move(load));
    co_await std::move(task);
}

// Takes the full chain of runStockPeriod, runPeriod and runReport, so the context lines are the
// stock path and then the period.
QCoro::Task<void> WsReportsController::showAbcAnalysis(QObject* context)
{
    StockPeriodLoader load = [uc = _services.reports](QString from, QString to, QString id) {
        return asReport(uc->getAbcAnalysis(from, to, id));
    };
    auto task = runStockPeriod(context, TR_KEY("rpt_title_abc"), std::move(load));
    co_await std::move(task);
}

#include "moc_ws_reports_controller.cpp"
