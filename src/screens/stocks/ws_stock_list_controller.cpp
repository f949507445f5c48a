/*
 * Keeps the state of the stock screen and turns its requests into use case calls. Which balances
 * are shown is decided in refreshProducts: those of the ticked stocks, else those of the selected
 * one. Changes to stocks pass through runStockOperation, which reads the tree again, and changes
 * to products through runProductOperation, which reads the balances again; both hold the busy flag
 * meanwhile. Methods that touch members after a wait test a QPointer first, and balance loads also
 * compare a generation number so that a late answer cannot replace a newer one.
 */
#include "screens/stocks/ws_stock_list_controller.h"

#include "app/service_locator.h"
#include "app/session/flow_binding.h"
#include "app/session/session_scope.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "core/text/exact_decimal.h"
#include "core/utils/detach_task.h"
#include "core/utils/without_result.h"
#include "domain/account/user_use_cases.h"
#include "domain/orgs/orgs_use_cases.h"
#include "domain/products/products_use_cases.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "domain/units/units_use_cases.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/shared/catalogue/catalogue_messages.h"
#include "screens/shared/stocks/stock_csv_upload.h"
#include "screens/shared/directory/manufacturer_contacts.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcStocks, "morlan.screens.stocks")

namespace {

void showErrorKey(const QString& key)
{
    AppTooltipNotifier::instance().showKey(AppMessageStatus::error, key);
}

// The text of `key` with its parameters as information; it follows a
// change of language.
ResolvedAppMessage infoMessage(const QString& key, const Translator::Params& params = {})
{
    ResolvedAppMessage message{AppMessageStatus::info, Translator::translate(key, params), std::nullopt};
    // The key and parameters are copied into the function, because it runs again long after this
    // call when the language changes.
    message.retranslate = [key, params](const QString&) { return Translator::translate(key, params); };
    return message;
}

void showInfo(const QString& key)
{
    AppTooltipNotifier::instance().showResolved(infoMessage(key));
}

// Awaits a batch of product moves and answers what to say of it: the text of
// `infoKey` with the count when every item went through, else that of
// `warnKey` with the count and the number of errors, followed by the reasons
// the service gave, kept until the user closes it.
QCoro::Task<ResolvedAppMessage> batchOutcome(QCoro::Task<MoveProductResult> request, QString infoKey, QString warnKey)
{
    // An exception from the request is not caught here; it passes to runProductOperation, which
    // reports it as a failure of the whole batch.
    const MoveProductResult r = co_await std::move(request);
    if (r.errors.isEmpty()) {
        co_return infoMessage(infoKey, {{QStringLiteral("count"), r.count}});
    }
    // The reasons are the service's words; the rest follows the language.
    const auto text = [r, warnKey](const QString&) -> QString {
        // The lambda holds a copy of the result, so the count and the reasons are still there when
        // the text is built again in another language.
        return Translator::translate(warnKey, {{QStringLiteral("count"), r.count},
                                               {QStringLiteral("errors"), int(r.errors.size())}})
               + QLatin1Char('\n') + CatalogueMessages::rowErrorsText(r.errors);
    };
    ResolvedAppMessage message{AppMessageStatus::warn, text(QString()), warnKey, true};
    message.retranslate = text;
    co_return message;
}

// Awaits a request and answers the information of `key`.
template <typename R>
QCoro::Task<ResolvedAppMessage> informing(QCoro::Task<R> request, QString key)
{
    // The answer of the request is dropped; only its success matters, and an exception goes on to
    // the caller.
    co_await std::move(request);
    co_return infoMessage(key);
}

// The canonical text of a quantity the user typed; none when unusable.
std::optional<QString> exactQuantity(const QString& text, bool allowZero)
{
    const auto d = ExactDecimal::parse(text);
    // Text that does not parse and negative numbers are refused in either mode. "0" passes only
    // with `allowZero`, which an inventory needs to record that nothing is left.
    if (!d || d->isNegative() || (!allowZero && d->isZero()))
        return std::nullopt;
    return d->toString();
}

std::optional<ProductQuantities> exactQuantities(const ProductQuantities& in, bool allowZero)
{
    ProductQuantities out;
    for (const auto& [id, text] : in) {
        const std::optional<QString> q = exactQuantity(text, allowZero);
        // One bad quantity rejects the whole list, so a batch is not sent in part. An empty list
        // is not an error and comes back empty.
        if (!q)
            return std::nullopt;
        out.append({id, *q});
    }
    return out;
}

} // namespace

WsStockListController::WsStockListController(WsStockListServices services, QObject* parent)
    : MyController(parent)
    , _services(std::move(services))
{
}

WsStockListController::~WsStockListController() = default;

const WsStockListServices& WsStockListController::services() const
{
    // Use cases handed to the constructor are kept and the locator fills in only the missing ones,
    // once. Those for documents and units are not fetched here but by uploadCsv and listUnits,
    // when first needed.
    if (!_servicesResolved) {
        ServiceLocator& r = getIt();
        if (!_services.stocks)
            _services.stocks = r.getShared<WsStocksUseCases>();
        if (!_services.orgs)
            _services.orgs = r.getShared<OrgsUseCases>();
        if (!_services.products)
            _services.products = r.getShared<ProductsUseCases>();
        if (!_services.users)
            _services.users = r.getShared<UserUseCases>();
        _servicesResolved = true;
    }
    return _services;
}

StockTree* WsStockListController::tree() const
{
    // Made on first use, also from const methods; the const_cast is there because the tree needs a
    // non-const parent and its signals must update the views. As a child object it is deleted
    // together with the controller.
    if (!_tree) {
        auto* self = const_cast<WsStockListController*>(this);
        _tree = new StockTree(services().stocks, self);
        connect(_tree, &StockTree::treeChanged, self, [self] { self->update({treeView}); });
        connect(_tree, &StockTree::toolbarChanged, self, [self] { self->update({toolbarView}); });
    }
    return _tree;
}

void WsStockListController::onInit()
{
    services();
    tree();
    MyController::onInit();
    // Loading runs on its own, so onInit returns before the tree has any rows.
    detachTask(loadTree());
}

bool WsStockListController::mayWrite() const
{
    // A rule given with the services takes the place of the session's permissions. `_services` is
    // read directly, because the locator does not supply this rule.
    if (_services.mayWrite)
        return _services.mayWrite();
    return WorkspaceSessionService::instance().hasWsPermissionsAnySync(WsAclRoleBits::managerOrAbove());
}

bool WsStockListController::checkRights()
{
    // Unlike mayWrite, which the toolbar rules ask silently, this tells the user why nothing
    // happens. The operations call it even though the toolbar checks too, since rights can change
    // between the two.
    if (mayWrite())
        return true;
    showErrorKey(TR_KEY("ws_stock_no_rights"));
    return false;
}

bool WsStockListController::checkManufacturerRights()
{
    // The same right as in checkRights, with the refusal that belongs to manufacturer data.
    if (mayWrite())
        return true;
    ManufacturerContacts::showRefusal();
    return false;
}

void WsStockListController::updateAll()
{
    update({treeView, productsView, toolbarView});
}

void WsStockListController::setBusy(bool busy)
{
    // The toolbar and the products panel are both redrawn, as the rules of both depend on this
    // flag.
    _busy = busy;
    update({toolbarView, productsView});
}

// ---- tree ---------------------------------------------------------------

QCoro::Task<void> WsStockListController::loadTree()
{
    // The controller can be destroyed while the tree loads; without this guard the lines after the
    // wait would touch freed members.
    QPointer<WsStockListController> self(this);
    co_await tree()->loadTree();
    if (!self)
        co_return;
    updateAll();
    co_await reloadProductsAfterTree();
}

QCoro::Task<void> WsStockListController::reloadProductsAfterTree()
{
    // After the tree has changed, the choice may be gone. The panel is then emptied, because
    // refreshProducts would leave the old rows standing.
    if (tree()->checkedIds().isEmpty() && !tree()->selectedNode()) {
        clearProducts();
        co_return;
    }
    co_await refreshProducts();
}

QCoro::Task<void> WsStockListController::toggleNode(StockTreeNodePtr node)
{
    co_await tree()->toggleNode(node);
}

QCoro::Task<void> WsStockListController::toggleCheck(StockTreeNodePtr node)
{
    QPointer<WsStockListController> self(this);
    co_await tree()->toggleCheck(node);
    // The tick may add or remove several stocks, so the panel is reloaded from the tree's
    // resulting list and not from `node`.
    if (!self)
        co_return;
    update({toolbarView, productsView});
    co_await reloadProductsAfterTree();
}

QCoro::Task<void> WsStockListController::loadChildrenAgain(StockTreeNodePtr node)
{
    QPointer<WsStockListController> self(this);
    // Read before the wait, so it tells whether the stock was ticked when the user asked. For an
    // unticked one the balances cannot have changed through this and are not read again.
    const bool checked = tree()->isChecked(node->stock.id);
    co_await tree()->loadChildrenAgain(node);
    if (!self || !checked)
        co_return;
    // The checked subtree grew: its balances too.
    update({toolbarView, productsView});
    co_await reloadProductsAfterTree();
}

QCoro::Task<void> WsStockListController::selectNode(StockTreeNodePtr node)
{
    tree()->selectNode(node);
    // Ticked stocks still win here: with any ticked, this reloads their balances and not those of
    // the selected node.
    co_await refreshProducts();
}

void WsStockListController::selectRoot()
{
    tree()->selectRoot();
    clearProducts();
}

QCoro::Task<QList<Stock>> WsStockListController::listTopStocks()
{
    // Nothing is caught or reported here, so a failed request reaches the caller as an exception.
    QList<Stock> stocks = co_await services().stocks->listTopLevelStocks();
    co_return stocks;
}

QCoro::Task<QList<Stock>> WsStockListController::listChildStocks(QString parentId)
{
    // As with listTopStocks, a failure is left to the caller.
    QList<Stock> stocks = co_await services().stocks->listNextLevelStocks(parentId);
    co_return stocks;
}

// ---- balances -----------------------------------------------------------

void WsStockListController::clearProducts()
{
    ++_productsGeneration; // a load still running is dropped
    _products.clear();
    _productsStockId.reset();
    _productsTotal = 0;
    _productsLoading = false;
    _productsFailed = false;
    _selectedProductIds.clear();
    update({productsView, toolbarView});
}

void WsStockListController::setSelectedProductIds(QStringList ids)
{
    _selectedProductIds = std::move(ids);
    update({productsView, toolbarView});
}

std::optional<QString> WsStockListController::shownStockId() const
{
    // A single ticked stock outranks the selected one. With several ticked the rows are sums over
    // stocks, so there is no one stock to name and the answer is empty, even if a node is
    // selected.
    const QStringList& checked = tree()->checkedIds();
    if (checked.isEmpty()) {
        if (tree()->selectedNode())
            return tree()->selectedNode()->stock.id;
        return std::nullopt;
    }
    if (checked.size() == 1)
        return checked.first();
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> WsStockListController::balanceOn(QString stockId, QString productId)
{
    // Rows already loaded for this stock are used instead of a new request, and a product missing
    // from them has no balance there. Merged rows carry no stock id and so cannot be mistaken for
    // those of one stock.
    if (!_productsLoading && _productsStockId == stockId) {
        for (const StockProductEntry& p : _products)
            if (p.productId == productId)
                co_return std::optional<QString>(p.balance);
        co_return std::nullopt;
    }
    try {
        const QList<StockProductEntry> balances = co_await services().stocks->getStockBalances(stockId);
        for (const StockProductEntry& p : balances)
            if (p.productId == productId)
                co_return std::optional<QString>(p.balance);
    } catch (const std::exception& e) {
        // The journal then shows signed quantities instead of counted ones.
        qCWarning(lcStocks) << "balance of the journal's stock not read:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> WsStockListController::refreshProducts()
{
    // With nothing ticked and nothing selected this does nothing and leaves the rows as they are;
    // callers that want them gone use clearProducts.
    if (tree()->checkedIds().isEmpty()) {
        if (StockTreeNodePtr node = tree()->selectedNode())
            co_await loadProductsForNode(node);
        co_return;
    }
    co_await loadProductsForChecked();
}

QCoro::Task<void> WsStockListController::loadProductsForNode(StockTreeNodePtr node)
{
    QPointer<WsStockListController> self(this);
    // Each load takes the next number. If load 4 is waiting when load 5 starts, the answer to 4
    // finds 5 in the member and is dropped.
    const int generation = ++_productsGeneration;
    _productsLoading = true;
    // The ticks belonged to the rows being replaced; kept, they could select products of another
    // stock.
    _selectedProductIds.clear();
    update({productsView, toolbarView});
    try {
        const QList<StockProductEntry> balances = co_await services().stocks->getStockBalances(node->stock.id);
        // Checked before any member is touched. An outdated load also leaves `_productsLoading`
        // on, since the newer load still needs it and will clear it.
        if (!self || generation != _productsGeneration)
            co_return;
        _products = balances;
        _productsStockId = node->stock.id;
        _productsFailed = false;
    } catch (...) {
        // An outdated load fails silently: its error would speak of rows the user no longer asks
        // for.
        if (!self || generation != _productsGeneration)
            co_return;
        _products.clear();
        _productsStockId.reset();
        _productsFailed = true;
        showFailure(ERR_KEY("ws_stock.load_products.failed"));
    }
    _productsTotal = int(_products.size());
    // The revision goes up after a failure too, as the rows were emptied then.
    ++_productsRevision;
    _productsLoading = false;
    update({productsView, toolbarView});
}

QList<StockProductEntry> WsStockListController::mergeBalances(const QList<StockProductEntry>& entries)
{
    QList<StockProductEntry> merged;
    // Maps a product id to its place in `merged`, so the rows keep the order in which products
    // first appear. Balances of 1.5 and 2.5 for one product in two stocks become a single row of
    // 4; the other fields of that row come from its first entry.
    QHash<QString, qsizetype> index;
    QHash<QString, std::optional<ExactDecimal>> sums; // none: a part was not a number
    for (const StockProductEntry& e : entries) {
        const auto it = index.constFind(e.productId);
        if (it == index.constEnd()) {
            index.insert(e.productId, merged.size());
            // A product found in one stock only keeps its balance text exactly as received, even
            // when that is not a number.
            merged.append(e);
            sums.insert(e.productId, ExactDecimal::parse(e.balance));
            continue;
        }
        StockProductEntry& kept = merged[*it];
        std::optional<ExactDecimal>& sum = sums[e.productId];
        const std::optional<ExactDecimal> part = ExactDecimal::parse(e.balance);
        if (!sum) {
            continue; // already showing the text that is not a number
        }
        if (!part) {
            qCWarning(lcStocks) << "balance is not a number:" << e.productId << e.balance;
            // The unreadable text is shown in place of a sum that would be wrong. With the parts
            // "2", "abc" and "3" the row ends as "abc", because the emptied sum makes the loop
            // skip the rest.
            kept.balance = e.balance;
            sum.reset();
            continue;
        }
        // The addition yields nothing when the result is out of range. The sum then stays empty,
        // so later parts cannot turn the infinity sign back into a number.
        sum = sum->add(*part);
        if (!sum) {
            qCWarning(lcStocks) << "balance sum out of range:" << e.productId;
            kept.balance = QStringLiteral("∞");
            continue;
        }
        kept.balance = sum->toString();
    }
    return merged;
}

QCoro::Task<void> WsStockListController::loadProductsForChecked()
{
    QPointer<WsStockListController> self(this);
    const int generation = ++_productsGeneration;
    _productsLoading = true;
    _selectedProductIds.clear();
    update({productsView, toolbarView});
    // A copy, because the ticks can change during the waits below while the loop is still going
    // through the list.
    const QStringList ids = tree()->checkedIds();
    QList<StockProductEntry> all;
    try {
        for (const QString& id : ids) {
            const QList<StockProductEntry> part = co_await services().stocks->getStockBalances(id);
            // Tested after each stock, so an outdated load stops here instead of asking for the
            // remaining ones.
            if (!self || generation != _productsGeneration)
                co_return;
            all.append(part);
        }
        // The rows are replaced only when all stocks have answered. If one of them fails, the
        // parts already read are dropped, as sums over some of the stocks would look complete.
        _products = mergeBalances(all);
        // With one stock ticked the rows are simply its balances, and balanceOn may reuse them.
        // Sums over several are marked as belonging to none.
        _productsStockId = ids.size() == 1 ? std::optional<QString>(ids.first()) : std::nullopt;
        _productsFailed = false;
    } catch (...) {
        if (!self || generation != _productsGeneration)
            co_return;
        // The previous rows belong to another choice of stocks: offer nothing.
        _products.clear();
        _productsStockId.reset();
        _productsFailed = true;
        showFailure(ERR_KEY("ws_stock.load_products.failed"));
    }
    _productsTotal = int(_products.size());
    ++_productsRevision;
    _productsLoading = false;
    update({productsView, toolbarView});
}

// ---- toolbar rules ------------------------------------------------------

bool WsStockListController::canCreateStock() const
{
    return !_busy && mayWrite();
}

bool WsStockListController::canChangeSelectedStock() const
{
    // The root is no stock, so it cannot be renamed, moved or deleted even when a node is at hand.
    return !_busy && tree()->selectedNode() && !tree()->rootSelected() && mayWrite();
}

bool WsStockListController::canAddToSelected() const
{
    // Adding needs one clear target, so any ticked stock or product rules it out and only the
    // selected node counts.
    return tree()->checkedIds().isEmpty() && _selectedProductIds.isEmpty() && tree()->selectedNode() && !_busy
           && mayWrite();
}

bool WsStockListController::canOperateOnTicked() const
{
    const StockTreeNodePtr& selected = tree()->selectedNode();
    // Balances that are loading or failed to load are no base for an operation, so these states
    // block it even when ticks are present.
    if (!selected || _selectedProductIds.isEmpty() || _busy || _productsLoading || _productsFailed)
        return false;
    // The dialog shows the panel's balances and writes to the selected stock:
    // both must be the same stock.
    const std::optional<QString> shown = shownStockId();
    return shown && *shown == selected->stock.id && mayWrite();
}

bool WsStockListController::canSaveTicked() const
{
    return !_selectedProductIds.isEmpty();
}

QList<StockProductEntry> WsStockListController::tickedProducts() const
{
    QList<StockProductEntry> out;
    // The result follows the order of the rows, not that of the ticks, and a ticked id without a
    // row is left out.
    for (const StockProductEntry& p : _products)
        if (_selectedProductIds.contains(p.productId))
            out.append(p);
    return out;
}

// ---- stock operations ---------------------------------------------------

template <typename Call>
QCoro::Task<bool> WsStockListController::runStockOperation(Call call, QString infoKey, QString failureKey,
                                                           std::function<void()> beforeReload)
{
    // Refused before the busy flag is set, so this early return has nothing to undo. `call` is a
    // function and not a running task, which means no request starts before this check.
    if (!checkRights())
        co_return false;
    QPointer<WsStockListController> self(this);
    // Its outcome is said to its user whatever becomes of the page.
    const AppMessageScope said = SessionScope::workspaceMessages();
    // Stays on through the reload below, so no second operation starts on a tree that is about to
    // be replaced.
    setBusy(true);
    bool ok = false;
    try {
        co_await call();
        // Taken after the wait, so that it covers just the message and not whatever else runs
        // while the request is under way.
        const AppMessageScopeGuard within(said);
        showInfo(infoKey);
        ok = true;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(failureKey);
    }
    // The operation has had its effect even if the page is gone, so its real outcome is returned
    // and only the reload is skipped.
    if (!self)
        co_return ok;
    if (ok) {
        // The order matters: `beforeReload` drops what the operation made invalid before loadTree
        // decides which balances to read.
        if (beforeReload)
            beforeReload();
        co_await loadTree();
    }
    // Tested again, because the reload was another wait. This line also ends the busy state after
    // a failure, where no reload takes place.
    if (self)
        setBusy(false);
    co_return ok;
}

QCoro::Task<bool> WsStockListController::createStock(QString inn, QString name, QString path, bool isProvider)
{
    const QString trimmed = name.trimmed();
    // A name of blanks only counts as empty and is refused before any request; otherwise the
    // trimmed name is sent.
    if (trimmed.isEmpty()) {
        showErrorKey(TR_KEY("ws_stock_name_required"));
        co_return false;
    }
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    // The function holds copies and its own share of the use cases, so the request does not depend
    // on the controller staying alive.
    const auto call = [stocks, inn, trimmed, path, isProvider] {
        return withoutResult(stocks->createStock(inn, trimmed, path, isProvider));
    };
    const bool ok = co_await runStockOperation(call, TR_KEY("ws_stock_created"), ERR_KEY("ws_stock.create.failed"));
    co_return ok;
}

QCoro::Task<bool> WsStockListController::updateStock(QString id, QString name)
{
    const QString trimmed = name.trimmed();
    // The same rule as in createStock: blanks around the name are dropped and an empty name is not
    // sent.
    if (trimmed.isEmpty()) {
        showErrorKey(TR_KEY("ws_stock_name_required"));
        co_return false;
    }
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    const auto call = [stocks, id, trimmed] { return withoutResult(stocks->updateStock(id, trimmed)); };
    const bool ok = co_await runStockOperation(call, TR_KEY("ws_stock_updated"), ERR_KEY("ws_stock.update.failed"));
    co_return ok;
}

QCoro::Task<bool> WsStockListController::moveStock(QString id, QString newParentId)
{
    // A stock never moves under itself or one of its descendants.
    const StockTreeNodePtr moved = tree()->findNodeById(id);
    const StockTreeNodePtr target = tree()->findNodeById(newParentId);
    // Moving a stock under its own child is refused here because it would cut the branch off from
    // the tree. The descent can be tested only when the tree has both nodes; otherwise just the
    // equal ids are caught.
    if (id == newParentId || (moved && target && StockTree::isSameOrDescendant(moved->stock, target->stock))) {
        showErrorKey(TR_KEY("ws_stock_move_into_itself"));
        co_return false;
    }
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    const auto call = [stocks, id, newParentId] { return withoutResult(stocks->moveStock(id, newParentId)); };
    const bool ok = co_await runStockOperation(call, TR_KEY("ws_stock_moved"), ERR_KEY("ws_stock.move.failed"));
    co_return ok;
}

QCoro::Task<bool> WsStockListController::deleteStock(QString id)
{
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    const auto call = [stocks, id] { return withoutResult(stocks->deleteStock(id)); };
    // The deleted stock's products go before the tree is read again.
    const auto forget = [this, id] {
        // Only the deleted stock's own selection is dropped; another selected stock keeps its
        // rows. The plain `this` holds because runStockOperation calls this function after finding
        // the controller alive.
        if (tree()->selectedNode() && tree()->selectedNode()->stock.id == id) {
            tree()->forgetSelectedIf(id);
            clearProducts();
        }
    };
    const bool ok =
        co_await runStockOperation(call, TR_KEY("ws_stock_deleted"), ERR_KEY("ws_stock.delete.failed"), forget);
    co_return ok;
}

QCoro::Task<bool> WsStockListController::blockStock(QString id)
{
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    // Blocking needs no check of its own; rights, messages and the reload of the tree come from
    // runStockOperation.
    const auto call = [stocks, id] { return withoutResult(stocks->blockStock(id)); };
    const bool ok = co_await runStockOperation(call, TR_KEY("ws_stock_blocked"), ERR_KEY("ws_stock.block.failed"));
    co_return ok;
}

QCoro::Task<bool> WsStockListController::unblockStock(QString id)
{
    std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    // The counterpart of blockStock, run the same way.
    const auto call = [stocks, id] { return withoutResult(stocks->unblockStock(id)); };
    const bool ok =
        co_await runStockOperation(call, TR_KEY("ws_stock_unblocked"), ERR_KEY("ws_stock.unblock.failed"));
    co_return ok;
}

// ---- product operations -------------------------------------------------

// An operation on products in the current user's name: `call` is given the
// stock use cases and the user's id, makes the request and answers what to
// say of it, which is said to the user whatever becomes of the page; the
// products are read again while the page is there.
template <typename Call>
QCoro::Task<bool> WsStockListController::runProductOperation(Call call, QString failureKey)
{
    if (!checkRights())
        co_return false;
    QPointer<WsStockListController> self(this);
    // Taken before the first wait, so it stands for the workspace and session in which the user
    // gave the order.
    const FlowBinding binding = FlowBinding::current();
    const std::shared_ptr<WsStocksUseCases> stocks = services().stocks;
    const std::shared_ptr<UserUseCases> users = services().users;
    setBusy(true);
    bool ok = false;
    try {
        const User me = co_await users->getCurrentUser();
        // The user may have left the workspace while the id was being read. The request is then
        // not sent and the reason is reported; `ok` stays false, so the products are not read
        // again.
        if (!binding.holds()) {
            binding.reportStop(TR_KEY("ws_operation_not_sent_left_workspace"),
                               TR_KEY("ws_operation_not_sent_session_ended"));
        } else {
            // `call` gets the use cases by reference; the shared pointer above keeps them alive
            // until the request is finished.
            QCoro::Task<ResolvedAppMessage> request = call(*stocks, me.id);
            const ResolvedAppMessage outcome = co_await std::move(request);
            const AppMessageScopeGuard within(binding.messages());
            AppTooltipNotifier::instance().showResolved(outcome);
            // Also reached when a batch went through only in part, as batchOutcome answers with a
            // warning instead of throwing. The caller gets true and the balances are read again,
            // since some of them did change.
            ok = true;
        }
    } catch (...) {
        showFailure(binding.messages(), failureKey);
    }
    if (!self)
        co_return ok;
    if (ok)
        co_await refreshProducts();
    // Reading the products is one more wait, so the controller is tested again before the flag is
    // cleared.
    if (self)
        setBusy(false);
    co_return ok;
}

QCoro::Task<bool> WsStockListController::addProductToStock(QString stockId, QString productId, QString quantity,
                                                           std::optional<QString> note,
                                                           std::optional<QStringList> documentIds)
{
    // Adding nothing makes no sense, so zero is refused along with negative and unreadable text.
    const std::optional<QString> exact = exactQuantity(quantity, false);
    if (!exact) {
        showErrorKey(TR_KEY("ws_stock_quantity_invalid"));
        co_return false;
    }
    QCoro::Task<bool> operation = runProductOperation(
        [=](WsStocksUseCases& stocks, QString userId) {
            // The exact text is sent, not what was typed, so the service gets the same form of a
            // number however it was entered.
            return informing(stocks.createJournalEntry(productId, *exact, stockId, userId, note, documentIds),
                             TR_KEY("ws_stock_product_added"));
        },
        ERR_KEY("ws_stock.add_product.failed"));
    co_return co_await std::move(operation);
}

QCoro::Task<bool> WsStockListController::moveProduct(QString fromStockId, QString toStockId,
                                                     ProductQuantities quantities, std::optional<QString> note,
                                                     std::optional<QStringList> documentIds)
{
    const std::optional<ProductQuantities> exact = exactQuantities(quantities, false);
    // Equal source and target are refused with the same message as an unusable quantity. Zero is
    // not allowed in a move.
    if (!exact || fromStockId == toStockId) {
        showErrorKey(TR_KEY("ws_stock_quantity_invalid"));
        co_return false;
    }
    QCoro::Task<bool> batch = runProductOperation(
        [=](WsStocksUseCases& stocks, QString userId) {
            return batchOutcome(stocks.moveProduct(fromStockId, toStockId, *exact, userId, note, documentIds),
                                TR_KEY("ws_stock_products_moved"), TR_KEY("ws_stock_products_moved_partly"));
        },
        ERR_KEY("ws_stock.move_product.failed"));
    co_return co_await std::move(batch);
}

QCoro::Task<bool> WsStockListController::inventoryStock(QString stockId, ProductQuantities quantities,
                                                        std::optional<QString> note,
                                                        std::optional<QStringList> documentIds)
{
    // Zero is allowed here, unlike in a move: a count of 0 states that the product has run out.
    const std::optional<ProductQuantities> exact = exactQuantities(quantities, true);
    if (!exact) {
        showErrorKey(TR_KEY("ws_stock_quantity_invalid"));
        co_return false;
    }
    QCoro::Task<bool> batch = runProductOperation(
        [=](WsStocksUseCases& stocks, QString userId) {
            return batchOutcome(stocks.inventoryStock(stockId, *exact, userId, note, documentIds),
                                TR_KEY("ws_stock_inventory_done"), TR_KEY("ws_stock_inventory_partly"));
        },
        ERR_KEY("ws_stock.inventory.failed"));
    co_return co_await std::move(batch);
}

QCoro::Task<bool> WsStockListController::addProductCSV(QByteArray data, std::optional<QStringList> documentIds,
                                                       QString stockId)
{
    // The bytes go to the service unread. Rows it rejects come back in the result, and
    // batchOutcome lists them in the warning.
    QCoro::Task<bool> batch = runProductOperation(
        [=](WsStocksUseCases& stocks, QString userId) {
            return batchOutcome(stocks.addProductCSV(stockId, userId, data, documentIds),
                                TR_KEY("ws_stock_csv_added"), TR_KEY("ws_stock_csv_added_partly"));
        },
        ERR_KEY("ws_stock.add_product_csv.failed"));
    co_return co_await std::move(batch);
}

QCoro::Task<bool> WsStockListController::inventoryCSV(QByteArray data, std::optional<QStringList> documentIds,
                                                      QString stockId)
{
    // Takes the same path as addProductCSV, with the request and the texts of an inventory.
    QCoro::Task<bool> batch = runProductOperation(
        [=](WsStocksUseCases& stocks, QString userId) {
            return batchOutcome(stocks.inventoryCSV(stockId, userId, data, documentIds),
                                TR_KEY("ws_stock_csv_inventory_done"), TR_KEY("ws_stock_csv_inventory_partly"));
        },
        ERR_KEY("ws_stock.inventory_csv.failed"));
    co_return co_await std::move(batch);
}

QCoro::Task<bool> WsStockListController::uploadCsv(std::optional<QByteArray> picked, QStringList documentIds,
                                                   QString stockId, bool inventory, FlowBinding binding)
{
    // Fetched here and not in services(), so the screen can work without it until a file is
    // uploaded.
    if (!_services.documents) {
        _services.documents = getIt().getShared<DocumentsUseCases>();
    }
    const StockCsvUpload::Send send = [this, stockId, inventory](QByteArray bytes,
                                                                 std::optional<QStringList> documents) {
        // `inventory` decides whether the file's quantities are counted stock or an addition to
        // it. Either way the upload goes through runProductOperation, with its rights check and
        // reload.
        return inventory ? inventoryCSV(std::move(bytes), std::move(documents), stockId)
                         : addProductCSV(std::move(bytes), std::move(documents), stockId);
    };
    return StockCsvUpload::run(std::move(picked), std::move(documentIds), std::move(binding), _services.documents,
                               send);
}

// ---- wrappers -----------------------------------------------------------

QCoro::Task<PaginatedProducts> WsStockListController::listProducts(int page, int limit,
                                                                   std::optional<QString> search)
{
    // The place for messages is fixed before the wait, so a failure is shown where the list was
    // asked for.
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    // The exception is kept and thrown again after the handler has reported it, so the caller
    // still sees the failure and does not take it for an empty page.
    std::exception_ptr failure;
    try {
        // The use case takes the limit before the page, the reverse of this method's own order;
        // swapping two ints would compile unnoticed.
        PaginatedProducts result = co_await services().products->listProducts(limit, page, search, true);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
        showFailure(seen, ERR_KEY("ws_stock.list_products.failed"));
    }
    // The picker says that its list could not be loaded.
    std::rethrow_exception(failure);
}

QCoro::Task<QList<Org>> WsStockListController::searchOrgs(QString query)
{
    const QString q = query.trimmed();
    // A blank query answers with an empty list at once, without a request.
    if (q.isEmpty())
        co_return QList<Org>{};
    const AppMessageScope seen = SessionScope::signInMessages(AppMessageScope::Kind::view);
    try {
        QStringList active;
        active.append(QStringLiteral("ACTIVE"));
        // Only organizations with the status ACTIVE are asked for, so others do not turn up in the
        // search.
        const SearchOrgsResult r = co_await services().orgs->searchOrgs(q, active);
        QList<Org> orgs = r.orgs;
        co_return orgs;
    } catch (...) {
        // Said here; the search dialog says that the search failed.
        showFailure(seen, ERR_KEY("root.fetch_org.failed"));
        throw;
    }
}

QCoro::Task<std::optional<Product>> WsStockListController::getProduct(QString id)
{
    const AppMessageScope seen = SessionScope::workspaceMessages(AppMessageScope::Kind::view);
    try {
        Product p = co_await services().products->getProduct(id);
        co_return p;
    } catch (...) {
        // In contrast to listProducts the failure ends here: the caller gets no product and no
        // exception.
        showFailure(seen, ERR_KEY("root.products_list.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> WsStockListController::createProduct(QString article, QString description,
                                                                       QString fullName,
                                                                       std::optional<Org> manufacturer,
                                                                       QString model, QString name, UnitData units)
{
    if (!checkRights())
        co_return std::nullopt;
    const AppMessageScope said = SessionScope::workspaceMessages();
    try {
        std::optional<QString> inn;
        // A manufacturer whose number is blank is sent as none, not as an empty text.
        if (manufacturer && !manufacturer->inn.trimmed().isEmpty())
            inn = manufacturer->inn.trimmed();
        QString id = co_await services().products->createProduct(article, description, fullName, inn, model, name,
                                                                 units);
        // Keeps the message with the workspace in which the product was ordered, even if the user
        // has moved on during the request.
        const AppMessageScopeGuard within(said);
        showInfo(TR_KEY("ws_stock_product_created"));
        co_return id;
    } catch (...) {
        const AppMessageScopeGuard within(said);
        showFailure(ERR_KEY("root.create_product.failed"));
    }
    co_return std::nullopt;
}

QCoro::Task<PaginatedUnits> WsStockListController::listUnits(int page, int limit, std::optional<QString> search)
{
    const AppMessageScope seen = SessionScope::signInMessages(AppMessageScope::Kind::view);
    try {
        // Fetched on first use, as services() does not supply it.
        if (!_services.units)
            _services.units = getIt().getShared<UnitsUseCases>();
        PaginatedUnits result = co_await _services.units->listUnits(limit, page, search);
        co_return result;
    } catch (...) {
        // Said here; the unit picker says that its list could not be loaded.
        showFailure(seen, ERR_KEY("root.units_list.failed"));
        throw;
    }
}

QCoro::Task<std::optional<Org>> WsStockListController::fetchOrgData(QString inn)
{
    const QString trimmed = inn.trimmed();
    // The registry's data overwrites the directory's entry: an edit.
    if (trimmed.isEmpty() || !checkManufacturerRights())
        co_return std::nullopt;
    QPointer<WsStockListController> self(this);
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        // The update must finish before getOrg reads the entry, or the old data would be returned.
        co_await services().orgs->fetchUpdate(trimmed);
        // services() below is a member call, so the controller must still exist. If it does not,
        // the update has been made but its result is not read.
        if (!self)
            co_return std::nullopt;
        Org org = co_await services().orgs->getOrg(trimmed);
        co_return org;
    } catch (...) {
        showFailure(said, ERR_KEY("root.fetch_org.failed"));
    }
    co_return std::nullopt;
}

ManufacturerContacts* WsStockListController::manufacturerContacts()
{
    // Made once and then shared by later calls. It is a child of the controller and asks mayWrite
    // anew through the lambda, so a change of rights takes effect without making it again.
    if (!_contacts)
        _contacts = new ManufacturerContacts(services().orgs, [this] { return mayWrite(); }, this);
    return _contacts;
}

QCoro::Task<bool> WsStockListController::updateOrg(Org org)
{
    if (!checkManufacturerRights())
        co_return false;
    const AppMessageScope said = SessionScope::signInMessages();
    try {
        co_await services().orgs->updateOrg(org);
        // Success is told only by the return value; no message is shown for it here, while a
        // failure is reported below and answers false.
        co_return true;
    } catch (...) {
        showFailure(said, ERR_KEY("root.update_org.failed"));
    }
    co_return false;
}

#include "moc_ws_stock_list_controller.cpp"
