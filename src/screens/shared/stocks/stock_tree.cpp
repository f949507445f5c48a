/*
 * Holds the tree of stocks with its selection, its checked ids and its expansion, and reads levels
 * from the stock use cases when they are needed. loadTree() builds a fresh set of nodes, reopens
 * what was open and then swaps it in, carrying over the selection and the checks by id, because
 * the node objects are new. Toggling and checking add levels to the existing nodes. treeChanged()
 * and toolbarChanged() tell the views what to read again. After a wait, the coroutines check that
 * the tree still exists before they use its members.
 */
#include "screens/shared/stocks/stock_tree.h"

#include "core/i18n/text_keys.h"
#include "core/messages/show_failure.h"
#include "domain/stocks/ws_stocks_use_cases.h"
#include "screens/shared/stocks/stock_paths.h"

#include <QHash>
#include <QPointer>

#include <functional>

namespace {

// Visits each loaded node, a parent before its children, whether or not it is expanded.
template <typename F>
void walk(const QList<StockTreeNodePtr>& nodes, const F& visit)
{
    for (const StockTreeNodePtr& n : nodes) {
        visit(n);
        if (n->children)
            walk(*n->children, visit);
    }
}

} // namespace

StockTree::StockTree(std::shared_ptr<WsStocksUseCases> stocks, QObject* parent)
    : QObject(parent)
    , _stocks(std::move(stocks))
{
}

StockTree::~StockTree() = default;

// Goes down only through expanded nodes, so one left open beneath a folded parent is not
// remembered.
QStringList StockTree::collectExpandedIds() const
{
    QStringList ids;
    std::function<void(const QList<StockTreeNodePtr>&)> visit = [&](const QList<StockTreeNodePtr>& nodes) {
        for (const StockTreeNodePtr& n : nodes) {
            if (!n->expanded)
                continue;
            ids.append(n->stock.id);
            if (n->children)
                visit(*n->children);
        }
    };
    visit(_roots);
    return ids;
}

// Opens the listed ids on nodes that loadTree() has not shown yet, reading one level at a time.
// Ids that no longer occur are passed over. The lists are taken by value because the coroutine
// outlives the caller's statement while it waits.
QCoro::Task<void> StockTree::restoreExpansion(QList<StockTreeNodePtr> nodes, QStringList expanded)
{
    QPointer<StockTree> self(this);
    for (const StockTreeNodePtr& node : nodes) {
        if (!expanded.contains(node->stock.id))
            continue;
        if (!node->children) {
            QList<Stock> level;
            bool failed = false;
            try {
                level = co_await _stocks->listNextLevelStocks(node->stock.id);
            } catch (...) {
                failed = true;
            }
            if (!self)
                co_return;
            // A level that could not be read stays unknown and folded: the
            // views say so, with a retry.
            node->childrenFailed = failed;
            // One unreadable level does not end the restore: its siblings are still opened.
            if (failed)
                continue;
            node->children = makeStockTreeNodes(level);
        }
        node->expanded = true;
        if (!node->children->isEmpty()) {
            co_await restoreExpansion(*node->children, expanded);
            if (!self)
                co_return;
        }
    }
}

QCoro::Task<void> StockTree::loadTree()
{
    QPointer<StockTree> self(this);
    // Numbers this load so that the latest one wins. If load 1 is still waiting when load 2
    // starts, the counter is 2, and load 1 leaves without touching the nodes or the loading flag,
    // which load 2 will clear.
    const int generation = ++_loadGeneration;
    // What should survive is noted before the first wait, while the old nodes are still there.
    const QStringList expanded = collectExpandedIds();
    const QString selectedId = _selectedNode ? _selectedNode->stock.id : QString();
    const QStringList checked = _checkedIds;
    const bool wasRootSelected = _rootSelected;

    _treeLoading = true;
    Q_EMIT treeChanged();
    Q_EMIT toolbarChanged();

    try {
        const QList<Stock> top = co_await _stocks->listTopLevelStocks();
        if (!self || generation != _loadGeneration)
            co_return;
        // The new nodes stay local until they are complete, so the old tree remains visible during
        // the load and is kept when it fails.
        QList<StockTreeNodePtr> roots = makeStockTreeNodes(top);
        if (!expanded.isEmpty()) {
            co_await restoreExpansion(roots, expanded);
            if (!self || generation != _loadGeneration)
                co_return;
        }
        // The roots must be swapped before the lookups below, since findNodeById() and walk()
        // search _roots.
        _roots = roots;
        _loadFailed = false;
        // The root is selected by default; the earlier node takes its place only if it is found
        // among the newly loaded nodes.
        _selectedNode.reset();
        _rootSelected = true;
        _checkedIds.clear();
        if (!wasRootSelected && !selectedId.isEmpty()) {
            if (StockTreeNodePtr found = findNodeById(selectedId)) {
                _selectedNode = found;
                _rootSelected = false;
            }
        }
        if (!checked.isEmpty()) {
            // Kept in the order they were checked before.
            QStringList loaded;
            walk(_roots, [&](const StockTreeNodePtr& n) { loaded.append(n->stock.id); });
            for (const QString& id : checked)
                if (loaded.contains(id))
                    _checkedIds.append(id);
        }
    } catch (...) {
        // An outdated load also keeps quiet about its failure, as a newer one will report its own
        // result.
        if (!self || generation != _loadGeneration)
            co_return;
        _loadFailed = true;
        showFailure(ERR_KEY("ws_stock.load_tree.failed"));
    }
    _treeLoading = false;
    Q_EMIT treeChanged();
    Q_EMIT toolbarChanged();
}

// Folding keeps the children, so a node is read on its first opening and afterwards only if that
// read failed.
QCoro::Task<void> StockTree::toggleNode(StockTreeNodePtr node)
{
    QPointer<StockTree> self(this);
    if (node->expanded) {
        node->expanded = false;
    } else {
        if (!node->children) {
            node->loading = true;
            node->childrenFailed = false;
            Q_EMIT treeChanged();
            // The lambda shares ownership of the use cases, so they last through the read even
            // when the tree is deleted meanwhile.
            const auto loadLevel = [stocks = _stocks, id = node->stock.id] { return stocks->listNextLevelStocks(id); };
            auto read = readStockLevel(loadLevel);
            const std::optional<QList<Stock>> level = co_await std::move(read);
            if (!self)
                co_return;
            node->loading = false;
            if (!level) {
                showFailure(ERR_KEY("ws_stock.load_children.failed"));
                // No level is no empty level: the node keeps its expander,
                // and expanding it (or the retry) reads the level again.
                node->childrenFailed = true;
                Q_EMIT treeChanged();
                co_return;
            }
            node->children = makeStockTreeNodes(*level);
        }
        node->expanded = true;
    }
    Q_EMIT treeChanged();
}

QCoro::Task<void> StockTree::loadChildrenAgain(StockTreeNodePtr node)
{
    // A level already known is left alone, as toggleNode() might otherwise fold it.
    if (!node || node->loading || node->children)
        co_return;
    // A checked node reads its whole subtree, as checking it does.
    if (_checkedIds.contains(node->stock.id))
        co_await checkAndExpandRecursive(node);
    else
        co_await toggleNode(node);
}

// Clears the node and its loaded descendants, folded ones included. It sends no signal; the caller
// does that once for the whole branch.
void StockTree::uncheckRecursive(const StockTreeNodePtr& node)
{
    _checkedIds.removeAll(node->stock.id);
    if (node->children)
        for (const StockTreeNodePtr& c : *node->children)
            uncheckRecursive(c);
}

// Reads the whole subtree in one request and checks what it places under the node. The node's own
// id must already be in _checkedIds, since this adds only its descendants. A failure leaves that
// id checked, so the retry comes back here and not to toggleNode().
QCoro::Task<void> StockTree::checkAndExpandRecursive(StockTreeNodePtr node)
{
    QPointer<StockTree> self(this);
    node->loading = true;
    node->childrenFailed = false;
    Q_EMIT treeChanged();
    try {
        const QList<Stock> subtree = co_await _stocks->listStockSubtree(node->stock.id);
        if (!self)
            co_return;
        placeStockSubtree(
            node, subtree, true,
            [](const StockTreeNodePtr&, const QList<Stock>& stocks) { return makeStockTreeNodes(stocks); },
            [this](const StockTreeNodePtr& child) {
                // Descendants may have been checked one by one before, and an id should stand in
                // the list once.
                if (!_checkedIds.contains(child->stock.id))
                    _checkedIds.append(child->stock.id);
            });
    } catch (...) {
        if (!self)
            co_return;
        // A level not read before stays unknown: said so, with a retry.
        if (!node->children)
            node->childrenFailed = true;
        showFailure(ERR_KEY("ws_stock.load_children.failed"));
    }
    node->loading = false;
    Q_EMIT treeChanged();
}

QCoro::Task<void> StockTree::toggleCheck(StockTreeNodePtr node)
{
    QPointer<StockTree> self(this);
    if (_checkedIds.contains(node->stock.id)) {
        uncheckRecursive(node);
        Q_EMIT treeChanged();
        co_return;
    }
    _checkedIds.append(node->stock.id);
    // Announced before the read, so the check mark shows at once and not only when the subtree
    // arrives.
    Q_EMIT treeChanged();
    co_await checkAndExpandRecursive(node);
}

// Choosing a node leaves the checks as they are, while selectRoot() clears them.
void StockTree::selectNode(const StockTreeNodePtr& node)
{
    _selectedNode = node;
    _rootSelected = false;
    Q_EMIT treeChanged();
    Q_EMIT toolbarChanged();
}

void StockTree::selectRoot()
{
    _selectedNode.reset();
    _rootSelected = true;
    _checkedIds.clear();
    Q_EMIT treeChanged();
    Q_EMIT toolbarChanged();
}

// The root is not selected in its place: nothing is selected until the next choice, or until a
// loadTree() that succeeds falls back to the root.
void StockTree::forgetSelectedIf(const QString& stockId)
{
    if (_selectedNode && _selectedNode->stock.id == stockId) {
        _selectedNode.reset();
        Q_EMIT toolbarChanged();
    }
}

// Gives the rows from top to bottom, each parent directly before its open children.
QList<StockTreeNodePtr> StockTree::flatVisibleNodes() const
{
    QList<StockTreeNodePtr> rows;
    std::function<void(const QList<StockTreeNodePtr>&)> visit = [&](const QList<StockTreeNodePtr>& nodes) {
        for (const StockTreeNodePtr& n : nodes) {
            rows.append(n);
            if (n->expanded && n->hasChildren())
                visit(*n->children);
        }
    };
    visit(_roots);
    return rows;
}

// Collects the paths already taken on one level and leaves the choice of the next to StockPaths. A
// null parent means the top level, with an empty prefix; under a parent with path "2.3" the prefix
// is "2.3.". An empty optional means the level could not be read, so the caller gets no path that
// might already be in use.
QCoro::Task<std::optional<QString>> StockTree::nextChildPath(StockTreeNodePtr parent)
{
    QPointer<StockTree> self(this);
    QStringList paths;
    QString prefix;
    if (!parent) {
        if (_loadFailed) {
            // The top level shown is not the one the service holds now (or
            // none): it is read again for the path, and no path comes of a
            // level that could not be read.
            QList<Stock> top;
            try {
                top = co_await _stocks->listTopLevelStocks();
            } catch (...) {
                co_return std::nullopt;
            }
            for (const Stock& s : std::as_const(top))
                paths.append(s.path);
        } else {
            for (const StockTreeNodePtr& n : _roots)
                paths.append(n->stock.path);
        }
    } else {
        // A level read for this purpose is kept on the node, so opening it later needs no read,
        // but the node is not expanded.
        if (!parent->children) {
            parent->loading = true;
            Q_EMIT treeChanged();
            const auto loadLevel = [stocks = _stocks, id = parent->stock.id] {
                return stocks->listNextLevelStocks(id);
            };
            auto read = readStockLevel(loadLevel);
            const std::optional<QList<Stock>> level = co_await std::move(read);
            // The coroutine holds the parent itself, so these writes need no living tree; the
            // signal does.
            parent->loading = false;
            // A level that could not be read is not kept as an empty one.
            parent->childrenFailed = !level;
            if (level)
                parent->children = makeStockTreeNodes(*level);
            if (self)
                Q_EMIT treeChanged();
        }
        if (!parent->children)
            co_return std::nullopt;
        for (const StockTreeNodePtr& n : *parent->children)
            paths.append(n->stock.path);
        prefix = parent->stock.path + QLatin1Char('.');
    }
    std::optional<QString> result = StockPaths::nextChildPath(prefix, paths);
    co_return result;
}

// Finds the root by the first part of the path: a node at "3.1.4" belongs to the root whose path
// is "3". A null node, or a path without a loaded root, gives null.
StockTreeNodePtr StockTree::rootNodeForNode(const StockTreeNodePtr& node) const
{
    if (!node)
        return {};
    const QString first = node->stock.path.section(QLatin1Char('.'), 0, 0);
    for (const StockTreeNodePtr& r : _roots)
        if (r->stock.path == first)
            return r;
    return {};
}

// Knows loaded nodes only, so null can also mean that the stock lies on a level not read yet.
StockTreeNodePtr StockTree::findNodeById(const QString& id) const
{
    StockTreeNodePtr found;
    walk(_roots, [&](const StockTreeNodePtr& n) {
        if (!found && n->stock.id == id)
            found = n;
    });
    return found;
}

// Reads straight from the service, without touching the shown tree or its flags. A failure reaches
// the caller as an exception, as the stock pickers' loaders expect.
QCoro::Task<QList<Stock>> StockTree::listTopStocks()
{
    QList<Stock> stocks = co_await _stocks->listTopLevelStocks();
    co_return stocks;
}

// The same for one level below a stock: the result is not stored on the node with that id.
QCoro::Task<QList<Stock>> StockTree::listChildStocks(QString parentId)
{
    QList<Stock> stocks = co_await _stocks->listNextLevelStocks(parentId);
    co_return stocks;
}

// The ids are compared first, so a stock matches itself whatever its path says.
bool StockTree::isSameOrDescendant(const Stock& ancestor, const Stock& candidate)
{
    return candidate.id == ancestor.id || StockPaths::isWithin(ancestor.path, candidate.path);
}

#include "moc_stock_tree.cpp"
