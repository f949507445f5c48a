/*
 * Holds the state behind the supply-plan screen: a StockTree for the stocks, and the plans of the
 * checked stocks or, with none checked, of the selected one. State changes end in update() with
 * the regions to redraw. Each load of plans takes a new generation number, and an answer that
 * comes back under an older number is dropped. Requests are coroutines that may outlive the
 * screen, so methods that touch members after a wait first check a QPointer to the controller.
 * Changes to stocks go through runStockOp and changes to plans through runPlanOperation, which
 * check rights, set the busy flag, say the outcome and reload what is needed.
 */
#include "screens/supply_plans/ws_supply_plan_list_controller.h"

#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/utils/detach_task.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "domain/supply_plans/ws_supply_plans_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "screens/shared/directory/manufacturer_contacts.h"
#include "screens/shared/stocks/stock_csv_upload.h"
#include "screens/shared/stocks/stock_tree.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

Q_LOGGING_CATEGORY(lcSupplyPlans, "morlan.screens.supply_plans")

namespace {

// The text of `key` with its parameters; it follows a change of language.
ResolvedAppMessage keyMessage(AppMessageStatus status, const QString& key, const Translator::Params& params = {})
{
    ResolvedAppMessage m{status, Translator::translate(key, params), std::nullopt};
    // Key and parameters are captured by value because the message outlives this call; a count put
    // in now is kept when the language changes.
    m.retranslate = [key, params](const QString&) { return Translator::translate(key, params); };
    return m;
}

// Awaits a position request and answers the info message of `key`.
template <typename R>
QCoro::Task<ResolvedAppMessage> informing(QCoro::Task<R> request, QString key)
{
    // A failed request throws here, so no message is made for it and the exception reaches
    // runPlanOperation, which reports it.
    co_await std::move(request);
    co_return keyMessage(AppMessageStatus::info, key);
}

// Awaits a batch request and answers how many went through (the text of
// `infoKey` with {count}) or, when some were refused, how many of each (that
// of `warnKey` with {count} and {errors}).
QCoro::Task<ResolvedAppMessage> batchOutcome(QCoro::Task<BatchResult> request, QString infoKey, QString warnKey)
{
    // A partly refused batch is no exception: with 3 done and 2 refused the answer is a warning
    // with count 3 and errors 2, and runPlanOperation still treats the operation as gone through.
    const BatchResult result = co_await std::move(request);
    const QString count = QString::number(result.count);
    if (result.errors.isEmpty()) {
        co_return keyMessage(AppMessageStatus::info, infoKey, {{QStringLiteral("count"), count}});
    }
    co_return keyMessage(AppMessageStatus::warn, warnKey,
                         {{QStringLiteral("count"), count}, {QStringLiteral("errors"), QString::number(result.errors.size())}});
}

// The service of the registry, taken on first use.
template <typename T>
T& resolved(std::shared_ptr<T>& service)
{
    // A service handed to the constructor is kept; only an empty slot is filled from the registry,
    // and it stays filled from then on.
    if (!service) {
        service = getIt().getShared<T>();
    }
    return *service;
}

} // namespace

WsSupplyPlanListController::WsSupplyPlanListController(SupplyPlanListServices services, QObject* parent)
    : MyController(parent), _services(std::move(services))
{
}

WsSupplyPlanListController::~WsSupplyPlanListController() = default;

// The accessors are called for their side effect: each fills its empty service slot, and tree()
// creates the tree and connects its signals before loading begins. The documents service is not
// taken here but in importCsv. The load runs detached because onInit cannot wait for it.
void WsSupplyPlanListController::onInit()
{
    supplyPlansApi();
    stocksApi();
    productsApi();
    orgsApi();
    unitsApi();
    tree();
    MyController::onInit();
    detachTask(loadTree());
}

WsSupplyPlansUseCases& WsSupplyPlanListController::supplyPlansApi()
{
    return resolved(_services.supplyPlans);
}

WsStocksUseCases& WsSupplyPlanListController::stocksApi()
{
    return resolved(_services.stocks);
}

ProductsUseCases& WsSupplyPlanListController::productsApi()
{
    return resolved(_services.products);
}

OrgsUseCases& WsSupplyPlanListController::orgsApi()
{
    return resolved(_services.orgs);
}

UnitsUseCases& WsSupplyPlanListController::unitsApi()
{
    return resolved(_services.units);
}

DocumentsUseCases& WsSupplyPlanListController::documentsApi()
{
    return resolved(_services.documents);
}

// A function given with the services decides alone; without one the workspace session is asked for
// a manager's role or above. Nothing is cached, so a change of role counts from the next call.
bool WsSupplyPlanListController::mayWrite() const
{
    if (_services.mayWrite) {
        return _services.mayWrite();
    }
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

// When this answers false the refusal has already been shown, so callers just leave without a
// message of their own.
bool WsSupplyPlanListController::checkWriteRights()
{
    if (mayWrite()) {
        return true;
    }
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("ws_supply_plan_no_rights"));
    return false;
}

// The same test as checkWriteRights, with the refusal worded for the organisation directory; used
// before its entries are changed.
bool WsSupplyPlanListController::checkManufacturerRights()
{
    if (mayWrite()) {
        return true;
    }
    ManufacturerContacts::showRefusal();
    return false;
}

// A plain flag and not a counter: one setBusy(false) ends the busy state however often it was set.
// Operations therefore clear it as their last step, after any reload.
void WsSupplyPlanListController::setBusy(bool busy)
{
    _busy = busy;
    update({kToolbarRegion, kPlansRegion});
}

// --- tree ---

StockTree& WsSupplyPlanListController::tree()
{
    if (!_tree) {
        // Fills _services.stocks, which the next line hands to the tree; without this call the
        // pointer could still be empty.
        stocksApi();
        _tree = new StockTree(_services.stocks, this);
        // The tree redraws through these two signals, which is why toggleNode calls no update()
        // itself. Toolbar changes redraw the plans region as well.
        connect(_tree, &StockTree::treeChanged, this, [this] { update({kTreeRegion}); });
        connect(_tree, &StockTree::toolbarChanged, this, [this] { update({kToolbarRegion, kPlansRegion}); });
    }
    return *_tree;
}

const QList<StockTreeNodePtr>& WsSupplyPlanListController::nodes() { return tree().roots(); }
bool WsSupplyPlanListController::treeLoading() { return tree().treeLoading(); }
StockTreeNodePtr WsSupplyPlanListController::selectedNode() { return tree().selectedNode(); }
bool WsSupplyPlanListController::rootSelected() { return tree().rootSelected(); }
QStringList WsSupplyPlanListController::checkedStockIds() { return tree().checkedIds(); }
QList<StockTreeNodePtr> WsSupplyPlanListController::flatVisibleNodes() { return tree().flatVisibleNodes(); }

// Answers a copy, so the stock stays valid even if a reload drops the node it came from.
std::optional<Stock> WsSupplyPlanListController::selectedStock()
{
    if (const StockTreeNodePtr& n = tree().selectedNode()) {
        return n->stock;
    }
    return std::nullopt;
}

QCoro::Task<void> WsSupplyPlanListController::loadTree()
{
    QPointer<WsSupplyPlanListController> self(this);
    co_await tree().loadTree();
    // The screen may have closed during the wait; from here on members are touched, so the
    // coroutine must stop if the controller is gone.
    if (!self) {
        co_return;
    }
    update({kTreeRegion, kToolbarRegion, kPlansRegion});
    // The plans follow the tree: if neither a check nor a selection is left after the load, this
    // empties the panel instead of asking for plans.
    co_await reloadPlansForTree();
}

QCoro::Task<void> WsSupplyPlanListController::toggleNode(StockTreeNodePtr node)
{
    if (node) {
        co_await tree().toggleNode(node);
    }
}

QCoro::Task<void> WsSupplyPlanListController::toggleCheck(StockTreeNodePtr node)
{
    if (!node) {
        co_return;
    }
    QPointer<WsSupplyPlanListController> self(this);
    co_await tree().toggleCheck(node);
    if (self) {
        // Redraws the plans region with the new check marks at once, before the requests for the
        // plans are answered.
        update({kPlansRegion});
        co_await reloadPlansForTree();
    }
}

QCoro::Task<void> WsSupplyPlanListController::loadChildrenAgain(StockTreeNodePtr node)
{
    if (!node) {
        co_return;
    }
    QPointer<WsSupplyPlanListController> self(this);
    // Read before the wait, so it tells whether the node was checked when the retry began. For an
    // unchecked node the plans are left alone, since its new children add nothing to them.
    const bool checked = tree().isChecked(node->stock.id);
    co_await tree().loadChildrenAgain(node);
    if (self && checked) {
        // The checked subtree grew: its plans too.
        update({kPlansRegion});
        co_await reloadPlansForTree();
    }
}

// While stocks are checked this reloads the plans of the checked ones and not of the node just
// selected, because refreshPlans puts the checks first.
QCoro::Task<void> WsSupplyPlanListController::selectNode(StockTreeNodePtr node)
{
    if (!node) {
        co_return;
    }
    tree().selectNode(node);
    co_await refreshPlans();
}

// Makes no plan request. clearPlans also raises the generation, so a load started for the
// previously selected stock cannot fill the panel again afterwards.
void WsSupplyPlanListController::selectRoot()
{
    tree().selectRoot();
    clearPlans();
    update({kTreeRegion, kToolbarRegion, kPlansRegion});
}

StockTreeNodePtr WsSupplyPlanListController::rootNodeForNode(const StockTreeNodePtr& node)
{
    return tree().rootNodeForNode(node);
}

// The stock operations share runStockOp, whose order is id, name, inn, path: the name comes before
// the inn there, unlike here. Slots an operation does not use are passed empty.
QCoro::Task<bool> WsSupplyPlanListController::createStock(QString inn, QString name, QString path, bool isProvider)
{
    return runStockOp(StockOp::create, {}, name, inn, path, isProvider, {});
}

QCoro::Task<bool> WsSupplyPlanListController::updateStock(QString id, QString name)
{
    return runStockOp(StockOp::update, id, name, {}, {}, false, {});
}

QCoro::Task<bool> WsSupplyPlanListController::moveStock(Stock stock, Stock newParent)
{
    // Refused before any request is made, since a stock placed under itself or its own descendant
    // would cut its branch off the tree.
    if (StockTree::isSameOrDescendant(stock, newParent)) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("ws_supply_plan_move_into_descendant"));
        co_return false;
    }
    const QString none;
    const bool moved = co_await runStockOp(StockOp::move, stock.id, none, none, none, false, newParent.id);
    co_return moved;
}

QCoro::Task<bool> WsSupplyPlanListController::blockStock(QString id)
{
    return runStockOp(StockOp::block, id, {}, {}, {}, false, {});
}

QCoro::Task<bool> WsSupplyPlanListController::unblockStock(QString id)
{
    return runStockOp(StockOp::unblock, id, {}, {}, {}, false, {});
}

QCoro::Task<bool> WsSupplyPlanListController::deleteStock(QString id)
{
    return runStockOp(StockOp::remove, id, {}, {}, {}, false, {});
}

// Runs one change to a stock: name check, rights check, request, message, then a reload of tree
// and plans. The answer tells whether the request went through, even when the screen closed
// meanwhile.
QCoro::Task<bool> WsSupplyPlanListController::runStockOp(StockOp op, QString id, QString name, QString inn,
                                                          QString path, bool isProvider, QString newParentId)
{
    const QString trimmed = name.trimmed();
    // Only create and update carry a name. The other operations pass an empty one and must not be
    // stopped here.
    if ((op == StockOp::create || op == StockOp::update) && trimmed.isEmpty()) {
        AppTooltipNotifier::instance().showKey(AppMessageStatus::error, TR_KEY("ws_stock_name_required"));
        co_return false;
    }
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<WsSupplyPlanListController> self(this);
    // Taken before the first wait, so that the outcome is shown in the scope the operation was
    // started in.
    const AppMessageScope said = SessionScope::workspaceMessages();
    setBusy(true);
    bool ok = false;
    QString failureKey;
    QString messageKey;
    try {
        switch (op) {
        case StockOp::create:
            // In each case the failure key is set before the wait, so the catch below knows which
            // operation failed, and the success key only after it.
            failureKey = ERR_KEY("ws_stock.create.failed");
            co_await stocksApi().createStock(inn, trimmed, path, isProvider);
            messageKey = TR_KEY("ws_stock_created");
            break;
        case StockOp::update:
            failureKey = ERR_KEY("ws_stock.update.failed");
            co_await stocksApi().updateStock(id, trimmed);
            messageKey = TR_KEY("ws_stock_updated");
            break;
        case StockOp::move:
            failureKey = ERR_KEY("ws_stock.move.failed");
            co_await stocksApi().moveStock(id, newParentId);
            messageKey = TR_KEY("ws_stock_moved");
            break;
        case StockOp::block:
            failureKey = ERR_KEY("ws_stock.block.failed");
            co_await stocksApi().blockStock(id);
            messageKey = TR_KEY("ws_stock_blocked");
            break;
        case StockOp::unblock:
            failureKey = ERR_KEY("ws_stock.unblock.failed");
            co_await stocksApi().unblockStock(id);
            messageKey = TR_KEY("ws_stock_unblocked");
            break;
        case StockOp::remove:
            failureKey = ERR_KEY("ws_stock.delete.failed");
            co_await stocksApi().deleteStock(id);
            messageKey = TR_KEY("ws_stock_deleted");
            break;
        }
        ok = true;
        {
            // The inner block ends the guard right after the message, so it does not cover the
            // steps that follow.
            const AppMessageScopeGuard within(said);
            AppTooltipNotifier::instance().showKey(AppMessageStatus::info, messageKey);
        }
        // Still true: the change was made, there is just no screen left to refresh.
        if (!self) {
            co_return true;
        }
        // Must come before loadTree below: with the deleted stock still selected, the reload could
        // ask for the plans of a stock that no longer exists.
        if (op == StockOp::remove && selectedNode() && selectedNode()->stock.id == id) {
            tree().forgetSelectedIf(id);
            clearPlans();
        }
    } catch (...) {
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), failureKey);
        if (!self) {
            co_return false;
        }
    }
    // Only a change that went through reloads the tree, and the plans with it. The busy flag stays
    // set until that is done, so it is cleared once for both outcomes.
    if (ok) {
        co_await loadTree();
        if (!self) {
            co_return true;
        }
    }
    setBusy(false);
    co_return ok;
}

// --- positions ---

std::optional<SupplyPlan> WsSupplyPlanListController::findPlan(const QString& id) const
{
    // The plan is answered by copy, so it stays valid when a later load replaces _plans. An id
    // that is not loaded gives nullopt.
    for (const SupplyPlan& p : _plans) {
        if (p.id == id) {
            return p;
        }
    }
    return std::nullopt;
}

void WsSupplyPlanListController::setPlanSelected(const QString& id, bool selected)
{
    if (id.isEmpty()) {
        return;
    }
    if (selected) {
        _selectedPlanIds.insert(id);
    } else {
        _selectedPlanIds.remove(id);
    }
    update({kPlansRegion});
}

void WsSupplyPlanListController::selectPlans(const QStringList& ids)
{
    // Adds to the selection and keeps what was selected before; clearPlanSelection is the way to
    // start afresh.
    for (const QString& id : ids) {
        _selectedPlanIds.insert(id);
    }
    update({kPlansRegion});
}

void WsSupplyPlanListController::clearPlanSelection()
{
    _selectedPlanIds.clear();
    update({kPlansRegion});
}

void WsSupplyPlanListController::clearPlans()
{
    // A load still running no longer has a say.
    ++_plansGeneration;
    _plans.clear();
    _plansTotal = 0;
    _plansIncomplete = false;
    // The load that was cut off returns early and leaves this flag alone, so it has to be cleared
    // here or the panel would stay loading.
    _plansLoading = false;
    _plansFailed = false;
    _selectedPlanIds.clear();
    update({kPlansRegion});
}

// The rows of the last load stay in _plans until the answer comes, but their selection goes at
// once, as those ids may be missing from the new list.
void WsSupplyPlanListController::beginPlansLoad()
{
    _plansLoading = true;
    _selectedPlanIds.clear();
    update({kPlansRegion});
}

// Checked stocks take precedence over the selected one. With neither, nothing is loaded and the
// panel stays as it is; reloadPlansForTree is the variant that empties it in that case.
QCoro::Task<void> WsSupplyPlanListController::refreshPlans()
{
    const QStringList checked = checkedStockIds();
    if (!checked.isEmpty()) {
        co_await loadPlansForChecked(checked);
    } else if (const std::optional<Stock> selected = selectedStock()) {
        co_await loadPlansForStock(selected->id);
    }
}

QCoro::Task<void> WsSupplyPlanListController::reloadPlansForTree()
{
    if (checkedStockIds().isEmpty() && !selectedStock()) {
        clearPlans();
        co_return;
    }
    co_await refreshPlans();
}

QCoro::Task<void> WsSupplyPlanListController::loadPlansForStock(QString stockId)
{
    QPointer<WsSupplyPlanListController> self(this);
    // Marks this load as the newest. If stock A starts load 5 and stock B then starts load 6, the
    // answer for A finds 6 in the field, differs, and changes nothing, not even the loading flag
    // that now belongs to B.
    const quint64 generation = ++_plansGeneration;
    beginPlansLoad();
    try {
        const PaginatedSupplyPlans page = co_await supplyPlansApi().listSupplyPlansPaginated(stockId);
        if (!self || generation != _plansGeneration) {
            co_return;
        }
        _plans = page.items;
        // The total is never below the rows at hand: 20 items with a total of 0 give 20, while 20
        // items with a total of 120 give 120.
        _plansTotal = int(std::max<qint64>(page.total, page.items.size()));
        _plansIncomplete = page.isIncomplete();
        _plansFailed = false;
    } catch (...) {
        // A late failure is dropped like a late answer, so no error is shown for a stock the user
        // has already left.
        if (!self || generation != _plansGeneration) {
            co_return;
        }
        _plans.clear();
        _plansTotal = 0;
        _plansIncomplete = false;
        // Tells a failed load from a stock that simply has no plans; in both cases the list is
        // empty.
        _plansFailed = true;
        showFailure(ERR_KEY("ws_supply_plan.load.failed"));
    }
    // Raised after success and failure alike, since both have replaced the rows.
    ++_plansRevision;
    _plansLoading = false;
    update({kPlansRegion});
}

// Asks for the stocks one after another and gathers the rows aside. _plans is replaced only once
// all have answered, so the panel never shows part of the result; one failed request discards the
// rows already gathered.
QCoro::Task<void> WsSupplyPlanListController::loadPlansForChecked(QStringList ids)
{
    QPointer<WsSupplyPlanListController> self(this);
    const quint64 generation = ++_plansGeneration;
    beginPlansLoad();
    QList<SupplyPlan> joined;
    bool incomplete = false;
    try {
        for (const QString& id : ids) {
            const PaginatedSupplyPlans page = co_await supplyPlansApi().listSupplyPlansPaginated(id);
            // Tested after each answer, so a load that has been overtaken also stops sending
            // requests for the remaining stocks.
            if (!self || generation != _plansGeneration) {
                co_return;
            }
            joined += page.items;
            // One incomplete page is enough to mark the whole joined list as incomplete.
            incomplete = incomplete || page.isIncomplete();
        }
    } catch (...) {
        if (!self || generation != _plansGeneration) {
            co_return;
        }
        // The rows of an earlier load would no longer match the check marks:
        // the panel is emptied rather than left showing them.
        _plans.clear();
        _plansTotal = 0;
        _plansIncomplete = false;
        _plansFailed = true;
        ++_plansRevision;
        _plansLoading = false;
        showFailure(ERR_KEY("ws_supply_plan.load.failed"));
        update({kPlansRegion});
        co_return;
    }
    _plans = joined;
    // Counts the rows actually loaded, unlike the single-stock load, which also considers the
    // reported total: pages of 20 and 5 rows give 25.
    _plansTotal = int(joined.size());
    _plansIncomplete = incomplete;
    _plansFailed = false;
    ++_plansRevision;
    _plansLoading = false;
    update({kPlansRegion});
}

// A position operation: checks the member's rights, keeps the screen busy
// while `call` makes the request and answers the message to show, reports a
// failure under `failureKey` and, once it went through, deals with the
// panel as `after` says.
template <typename Call>
QCoro::Task<bool> WsSupplyPlanListController::runPlanOperation(Call call, QString failureKey, PlansAfter after)
{
    if (!checkWriteRights()) {
        co_return false;
    }
    QPointer<WsSupplyPlanListController> self(this);
    // Its outcome is said to its user whatever becomes of the page.
    const AppMessageScope said = SessionScope::workspaceMessages();
    setBusy(true);
    bool ok = false;
    try {
        // The request is made only here, after the rights check and inside the try, so a refused
        // member sends nothing and a failure is reported below.
        QCoro::Task<ResolvedAppMessage> request = call();
        const ResolvedAppMessage outcome = co_await std::move(request);
        // Set after the wait and not before it, so that other work done while this coroutine is
        // suspended is not run under this scope.
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showResolved(outcome);
        ok = true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(failureKey);
    }
    if (!self) {
        co_return ok;
    }
    // With PlansAfter::kept the list is left as it is; the other two values load it again while
    // the screen is still busy.
    if (ok && after != PlansAfter::kept) {
        if (after == PlansAfter::deselectedAndReloaded) {
            // refreshPlans drops the selection only when it starts a load. Clearing it here covers
            // the case where no stock is checked or selected.
            _selectedPlanIds.clear();
        }
        QCoro::Task<void> reload = refreshPlans();
        co_await std::move(reload);
        if (!self) {
            co_return ok;
        }
    }
    setBusy(false);
    co_return ok;
}

QCoro::Task<bool> WsSupplyPlanListController::createSupplyPlan(std::optional<QStringList> documentIds,
                                                               std::optional<QString> note, QString plannedQty,
                                                               QString productId, QString providerId,
                                                               QString targetId)
{
    // The arguments are copied into the closure, and nothing is sent until runPlanOperation calls
    // it after the rights check. The API takes provider, target and product first, an order unlike
    // this method's.
    const auto call = [=, this] {
        return informing(
            supplyPlansApi().createSupplyPlan(providerId, targetId, productId, plannedQty, note, documentIds),
            TR_KEY("ws_supply_plan_created"));
    };
    QCoro::Task<bool> op = runPlanOperation(call, ERR_KEY("ws_supply_plan.create.failed"), PlansAfter::kept);
    co_return co_await std::move(op);
}

QCoro::Task<bool> WsSupplyPlanListController::updateSupplyPlan(QString id, std::optional<QString> note,
                                                               QString plannedQty, QString productId,
                                                               QString providerId, QString targetId)
{
    const auto call = [=, this] {
        return informing(supplyPlansApi().updateSupplyPlan(id, providerId, targetId, productId, plannedQty, note),
                         TR_KEY("ws_supply_plan_updated"));
    };
    // Reloaded because the rows still hold the old values, and deselected so that a later batch
    // action does not act on a stale choice.
    QCoro::Task<bool> op = runPlanOperation(call, ERR_KEY("ws_supply_plan.update.failed"), PlansAfter::deselectedAndReloaded);
    co_return co_await std::move(op);
}

QCoro::Task<bool> WsSupplyPlanListController::deleteSupplyPlanBatch(QStringList ids)
{
    // An empty batch answers false without a request or a message.
    if (ids.isEmpty()) {
        co_return false;
    }
    const auto call = [=, this] {
        // Plans that were refused do not make the answer false: the warning names their number,
        // and the reload shows which ones remain.
        return batchOutcome(supplyPlansApi().deleteSupplyPlanBatch(ids), TR_KEY("ws_supply_plan_deleted"),
                            TR_KEY("ws_supply_plan_deleted_partly"));
    };
    QCoro::Task<bool> op =
        runPlanOperation(call, ERR_KEY("ws_supply_plan.delete.failed"), PlansAfter::deselectedAndReloaded);
    co_return co_await std::move(op);
}

QCoro::Task<bool> WsSupplyPlanListController::createSupplyPlanCSV(QByteArray data,
                                                                  std::optional<QStringList> documentIds,
                                                                  QString providerId, QString targetId)
{
    const auto call = [=, this] {
        return batchOutcome(supplyPlansApi().createSupplyPlanCSV(providerId, targetId, data, documentIds),
                            TR_KEY("ws_supply_plan_csv_done"), TR_KEY("ws_supply_plan_csv_partly"));
    };
    // The imported rows appear through the reload. If no stock is checked or selected there is
    // nothing to load, and the plan selection then stays.
    QCoro::Task<bool> op = runPlanOperation(call, ERR_KEY("ws_supply_plan.create_csv.failed"), PlansAfter::reloaded);
    co_return co_await std::move(op);
}

QCoro::Task<bool> WsSupplyPlanListController::importCsv(std::optional<QByteArray> bytes, QStringList documentIds,
                                                       QString providerId, QString targetId, FlowBinding binding)
{
    // Fills _services.documents, which is passed on below.
    documentsApi();
    // The upload calls this with the file's bytes and its document ids, so the import passes
    // through the rights check, busy flag and messages of runPlanOperation.
    const StockCsvUpload::Send send = [this, providerId, targetId](QByteArray data,
                                                                   std::optional<QStringList> documents) {
        return createSupplyPlanCSV(std::move(data), std::move(documents), providerId, targetId);
    };
    return StockCsvUpload::run(std::move(bytes), std::move(documentIds), std::move(binding), _services.documents,
                               send);
}

// --- products and organisations ---

QCoro::Task<std::optional<Product>> WsSupplyPlanListController::getProduct(QString id)
{
    // A product that cannot be read is no error for the user: the failure goes to the debug log
    // and the caller gets nullopt.
    try {
        Product p = co_await productsApi().getProduct(id);
        co_return p;
    } catch (...) {
        qCDebug(lcSupplyPlans) << "product" << id << "not loaded";
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> WsSupplyPlanListController::createProduct(QString article, QString description,
                                                                            QString fullName,
                                                                            std::optional<Org> manufacturer,
                                                                            QString model, QString name,
                                                                            UnitData units)
{
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        std::optional<QString> inn;
        // A manufacturer whose INN is blank is sent as none at all, not as an empty string.
        if (manufacturer && !manufacturer->inn.trimmed().isEmpty()) {
            inn = manufacturer->inn.trimmed();
        }
        QString id = co_await productsApi().createProduct(article, description, fullName, inn, model, name, units);
        const AppMessageScopeGuard within(said);
        AppTooltipNotifier::instance().showKey(AppMessageStatus::info, TR_KEY("ws_stock_product_created"));
        co_return id;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.create_product.failed"));
    }
    // Reached only after a failure that has already been reported; nullopt tells the form that no
    // product was made.
    co_return std::nullopt;
}

// A request of the product form: a failure is reported under `failureKey`
// (while the screen is there) and answers `fallback`.
template <typename T, typename Call>
QCoro::Task<T> WsSupplyPlanListController::runFormRequest(Call call, T fallback, QString failureKey)
{
    // The failure is shown only while the screen exists, but the fallback is answered either way,
    // so callers need not catch anything.
    QPointer<WsSupplyPlanListController> self(this);
    try {
        QCoro::Task<T> request = call();
        T result = co_await std::move(request);
        co_return result;
    } catch (...) {
        if (self) {
            showFailure(failureKey);
        }
    }
    co_return fallback;
}

QCoro::Task<PaginatedProducts> WsSupplyPlanListController::listProducts(int page, int limit,
                                                                        std::optional<QString> search)
{
    QPointer<WsSupplyPlanListController> self(this);
    std::exception_ptr failure;
    try {
        // The API takes the limit before the page, the reverse of this method's own order.
        QCoro::Task<PaginatedProducts> request = productsApi().listProducts(limit, page, search, true);
        PaginatedProducts result = co_await std::move(request);
        co_return result;
    } catch (...) {
        // Kept so that it can be thrown again after the handler: unlike runFormRequest, the caller
        // must learn of the failure and not mistake it for an empty list.
        failure = std::current_exception();
        if (self) {
            showFailure(ERR_KEY("ws_stock.list_products.failed"));
        }
    }
    // The picker says that its list could not be loaded.
    std::rethrow_exception(failure);
}

QCoro::Task<PaginatedUnits> WsSupplyPlanListController::listUnits(int page, int limit, std::optional<QString> search)
{
    QPointer<WsSupplyPlanListController> self(this);
    try {
        // Here too the limit goes before the page.
        QCoro::Task<PaginatedUnits> request = unitsApi().listUnits(limit, page, search);
        PaginatedUnits result = co_await std::move(request);
        co_return result;
    } catch (...) {
        // Said here; the unit picker says that its list could not be loaded.
        if (self) {
            showFailure(ERR_KEY("root.units_list.failed"));
        }
        throw;
    }
}

QCoro::Task<QList<Org>> WsSupplyPlanListController::searchOrgs(QString query)
{
    const QString q = query.trimmed();
    // A blank query answers an empty list without a request, so clearing the search field costs
    // nothing.
    if (q.isEmpty()) {
        co_return QList<Org>{};
    }
    QPointer<WsSupplyPlanListController> self(this);
    try {
        QStringList status;
        // Limits the search to organisations with this status; others are not asked for.
        status << QStringLiteral("ACTIVE");
        QCoro::Task<SearchOrgsResult> request = orgsApi().searchOrgs(q, status);
        const SearchOrgsResult r = co_await std::move(request);
        co_return r.orgs;
    } catch (...) {
        // Said here; the search dialog says that the search failed.
        if (self) {
            showFailure(ERR_KEY("root.fetch_org.failed"));
        }
        throw;
    }
}

QCoro::Task<std::optional<Org>> WsSupplyPlanListController::fetchOrgData(QString inn)
{
    const QString trimmed = inn.trimmed();
    // The registry's data overwrites the directory's entry: an edit.
    if (trimmed.isEmpty() || !checkManufacturerRights()) {
        co_return std::nullopt;
    }
    // The record is read once the registry refreshed it, while the
    // controller is still there.
    QPointer<WsSupplyPlanListController> self(this);
    const auto call = [trimmed, self]() {
        // The inner coroutine captures nothing and takes its values as parameters. Parameters are
        // copied into the coroutine's frame and live through its waits, while captures would die
        // with the temporary lambda.
        return [](QString trimmed, QPointer<WsSupplyPlanListController> self) -> QCoro::Task<std::optional<Org>> {
            // The pointer needs no check yet, as nothing has waited since it was taken.
            QCoro::Task<QString> refresh = self->orgsApi().fetchUpdate(trimmed);
            co_await std::move(refresh);
            if (!self) {
                co_return std::nullopt;
            }
            // Must follow the refresh: read earlier, the record would still hold the data from
            // before it.
            QCoro::Task<Org> read = self->orgsApi().getOrg(trimmed);
            Org org = co_await std::move(read);
            co_return org;
        }(trimmed, self);
    };
    QCoro::Task<std::optional<Org>> request =
        runFormRequest(call, std::optional<Org>{}, ERR_KEY("root.fetch_org.failed"));
    co_return co_await std::move(request);
}

ManufacturerContacts* WsSupplyPlanListController::manufacturerContacts()
{
    if (!_contacts) {
        orgsApi();
        // Rights are passed as a function, so they are asked at the time of use and not fixed now.
        // orgsApi() above has filled the service slot, and the controller owns the object as its
        // parent.
        _contacts = new ManufacturerContacts(_services.orgs, [this] { return mayWrite(); }, this);
    }
    return _contacts;
}

QCoro::Task<bool> WsSupplyPlanListController::updateOrg(Org org)
{
    if (!checkManufacturerRights()) {
        co_return false;
    }
    const auto call = [org, this] {
        // Turns the request's string answer into true. The string itself is not used, and a
        // failure skips this and gives the fallback false.
        return [](QCoro::Task<QString> update) -> QCoro::Task<bool> {
            co_await std::move(update);
            co_return true;
        }(orgsApi().updateOrg(org));
    };
    QCoro::Task<bool> request = runFormRequest(call, false, ERR_KEY("root.update_org.failed"));
    co_return co_await std::move(request);
}

QCoro::Task<QList<Stock>> WsSupplyPlanListController::listTopStocks()
{
    // Nothing is caught here, so a failed request reaches the caller as an exception; the screen's
    // own tree rows are not redrawn by this method.
    QList<Stock> stocks = co_await tree().listTopStocks();
    co_return stocks;
}

QCoro::Task<QList<Stock>> WsSupplyPlanListController::listChildStocks(QString parentId)
{
    QList<Stock> stocks = co_await tree().listChildStocks(parentId);
    co_return stocks;
}

#include "moc_ws_supply_plan_list_controller.cpp"
