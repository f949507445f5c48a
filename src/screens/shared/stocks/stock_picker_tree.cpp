/*
 * Loads stocks level by level through the loaders in its options and keeps them as shared nodes
 * that a picker draws as rows. load() builds the roots; toggleNode() and the tick methods hang
 * further levels under them, and changed() tells the view to read the state again. Each loaded
 * stock's joined name goes into one hash, parents before children. Loads are coroutines that hold
 * their node by shared pointer and check after a wait whether the tree still exists, before they
 * touch its members.
 */
#include "screens/shared/stocks/stock_picker_tree.h"

#include "screens/shared/stocks/stock_paths.h"

#include <QPointer>

#include <optional>

// Nothing is read here: the tree reports loading from the start, and the owner has to call load().
StockPickerTree::StockPickerTree(Options options, QObject* parent)
    : QObject(parent)
    , _options(std::move(options))
{
}

// Names a stock as its parent's joined name, a slash and its own name: "Shelf" under
// "Central/Hall" becomes "Central/Hall/Shelf". The parent must have gone through here earlier, or
// pathName() gives just its bare name as the prefix.
QList<StockTreeNodePtr> StockPickerTree::makeChildren(const StockTreeNodePtr& parent, const QList<Stock>& stocks,
                                                      bool filtered)
{
    QList<StockTreeNodePtr> nodes;
    const QString prefix = parent ? pathName(parent->stock) + QLatin1Char('/') : QString();
    for (const Stock& s : stocks) {
        // A stock the filter drops gets no node and no path name, so nothing below it can be
        // reached either.
        if (filtered && _options.filter && !_options.filter(s))
            continue;
        nodes.append(std::make_shared<StockTreeNode>(s));
        _pathNames.insert(s.id, prefix + s.name);
    }
    return nodes;
}

QCoro::Task<void> StockPickerTree::load()
{
    QPointer<StockPickerTree> self(this);
    // On the first call _loading is already true and nothing has failed, so no extra changed()
    // goes out. A later call resets both flags and announces it.
    if (!_loading || _loadFailed) {
        // Loading again after a failure.
        _loading = true;
        _loadFailed = false;
        Q_EMIT changed();
    }
    QList<Stock> top;
    bool failed = false;
    try {
        // A copy: the loader's captures must outlive a picker closed meanwhile.
        const StockLevelLoader loader = _options.loadTopLevel;
        top = co_await loader();
    } catch (...) {
        // The failure is only noted here, so that the check for a closed or deleted picker below
        // covers both outcomes before members are touched.
        failed = true;
    }
    if (!self || _closed)
        co_return;
    if (failed) {
        // After a failure no older node may stay chosen or ticked, since the rows it belonged to
        // are gone.
        _roots.clear();
        _selected.reset();
        _ticked.clear();
        _loadFailed = true;
        _loading = false;
        Q_EMIT changed();
        co_return;
    }
    _roots = makeChildren(nullptr, top, true);
    if (_options.autoExpandTopLevel && _options.loadChildren) {
        // The loop runs over a copy, because _roots may be replaced while a branch is being
        // awaited.
        for (const StockTreeNodePtr& n : QList<StockTreeNodePtr>(_roots)) {
            co_await expandRecursively(n);
            if (!self || _closed)
                co_return;
        }
    }
    _loading = false;
    Q_EMIT changed();
}

// Goes depth first and awaits one level before it asks for the next. A level that fails ends its
// own branch, while the siblings are still read.
QCoro::Task<void> StockPickerTree::expandRecursively(StockTreeNodePtr node)
{
    QPointer<StockPickerTree> self(this);
    if (!node->children) {
        // The loader and the id are copied into the lambda, so the read needs nothing from the
        // tree while it is suspended.
        const auto loadLevel = [loader = _options.loadChildren, id = node->stock.id] { return loader(id); };
        auto read = readStockLevel(loadLevel);
        const std::optional<QList<Stock>> level = co_await std::move(read);
        if (!self)
            co_return;
        // A level that could not be read stays unknown and folded: the
        // picker says so, with a retry.
        node->childrenFailed = !level;
        if (!level)
            co_return;
        node->children = makeChildren(node, *level, true);
    }
    // An empty level is kept as known, but the node is not marked expanded, as there are no rows
    // to show.
    if (!node->children->isEmpty())
        node->expanded = true;
    for (const StockTreeNodePtr& child : QList<StockTreeNodePtr>(*node->children)) {
        if (!child->hasChildren())
            continue;
        co_await expandRecursively(child);
        if (!self || _closed)
            co_return;
    }
}

// Lists a parent directly before its visible children. With A expanded over A1 and A2, and B
// folded, the rows are A, A1, A2, B.
QList<StockTreeNodePtr> StockPickerTree::flatVisible() const
{
    QList<StockTreeNodePtr> rows;
    std::function<void(const QList<StockTreeNodePtr>&)> visit = [&](const QList<StockTreeNodePtr>& nodes) {
        for (const StockTreeNodePtr& n : nodes) {
            rows.append(n);
            if (n->expanded && n->children)
                visit(*n->children);
        }
    };
    visit(_roots);
    return rows;
}

QCoro::Task<void> StockPickerTree::toggleNode(StockTreeNodePtr node)
{
    const bool several = _options.several;
    // topLevelOnly blocks expanding in single choice; the several-stock picker does not look at
    // it.
    if (!several && (_options.topLevelOnly || !_options.loadChildren))
        co_return;
    if (!_options.loadChildren || node->loading)
        co_return;
    QPointer<StockPickerTree> self(this);
    // Folding keeps the children, so opening the node again needs no read.
    if (node->expanded) {
        node->expanded = false;
        Q_EMIT changed();
        co_return;
    }
    if (!node->children) {
        // While this flag is set, another toggle of the same node returns early and no second read
        // starts.
        node->loading = true;
        node->childrenFailed = false;
        Q_EMIT changed();
        const auto loadLevel = [loader = _options.loadChildren, id = node->stock.id] { return loader(id); };
        auto read = readStockLevel(loadLevel);
        const std::optional<QList<Stock>> level = co_await std::move(read);
        if (!self)
            co_return;
        node->loading = false;
        if (!level) {
            // No level is no empty level: the node keeps its expander, and
            // expanding it (or the retry) reads the level again.
            node->childrenFailed = true;
            if (!_closed)
                Q_EMIT changed();
            co_return;
        }
        // Single choice applies the filter. With several, the level is unfiltered, as in
        // loadTickedSubtree(), so both ways of loading give the same rows.
        node->children = makeChildren(node, *level, !several);
    }
    // A level that arrives after close() is stored, but the node stays folded and no signal is
    // sent.
    if (_closed)
        co_return;
    node->expanded = true;
    Q_EMIT changed();
}

QCoro::Task<void> StockPickerTree::loadChildrenAgain(StockTreeNodePtr node)
{
    // A level already known has nothing to retry, and without this check toggleNode() could fold
    // the node instead.
    if (!node || node->loading || node->children)
        co_return;
    // A ticked node reads its whole subtree, as ticking it does.
    if (_options.several && _ticked.contains(node->stock.id))
        co_await loadTickedSubtree(node);
    else
        co_await toggleNode(node);
}

void StockPickerTree::select(const StockTreeNodePtr& node)
{
    _selected = node;
    Q_EMIT changed();
}

// Without a canSelect rule, having a selection is enough.
bool StockPickerTree::canConfirmSingle() const
{
    return _selected && (!_options.canSelect || _options.canSelect(_selected->stock));
}

QCoro::Task<void> StockPickerTree::toggleTick(StockTreeNodePtr node)
{
    if (_ticked.contains(node->stock.id)) {
        // Unticking reaches every loaded descendant, also under folded nodes, and reads nothing.
        std::function<void(const StockTreeNodePtr&)> untick = [&](const StockTreeNodePtr& n) {
            _ticked.removeAll(n->stock.id);
            if (n->children)
                for (const StockTreeNodePtr& c : *n->children)
                    untick(c);
        };
        untick(node);
        Q_EMIT changed();
        co_return;
    }
    // The tick is set before the read and stays if that fails, which is how loadChildrenAgain()
    // knows to read the whole subtree.
    _ticked.append(node->stock.id);
    co_await loadTickedSubtree(node);
}

QCoro::Task<void> StockPickerTree::loadTickedSubtree(StockTreeNodePtr node)
{
    QPointer<StockPickerTree> self(this);
    // A stock without children, or a picker without a subtree loader, skips the read and just
    // announces the new tick.
    if (node->stock.hasChildren && _options.loadSubtree) {
        node->loading = true;
        node->childrenFailed = false;
        Q_EMIT changed();
        QList<Stock> subtree;
        bool failed = false;
        try {
            const StockSubtreeLoader loader = _options.loadSubtree;
            subtree = co_await loader(node->stock.id);
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        if (failed) {
            // A level not read before stays unknown: said so, with a retry.
            if (!node->children)
                node->childrenFailed = true;
        } else {
            // Loaded and ticked, but left folded as it was: the rows under
            // the pointer stay where they are.
            placeStockSubtree(
                node, subtree, false,
                [this](const StockTreeNodePtr& parent, const QList<Stock>& stocks) {
                    return makeChildren(parent, stocks, false);
                },
                [this](const StockTreeNodePtr& child) {
                    if (!_ticked.contains(child->stock.id))
                        _ticked.append(child->stock.id);
                });
        }
        node->loading = false;
    }
    if (!_closed)
        Q_EMIT changed();
}

// The order follows the tree, not the order of ticking: ticking B and then A gives A, B when A
// stands first.
QList<StockWithPath> StockPickerTree::tickedInTreeOrder() const
{
    QList<StockWithPath> out;
    std::function<void(const QList<StockTreeNodePtr>&)> visit = [&](const QList<StockTreeNodePtr>& nodes) {
        for (const StockTreeNodePtr& n : nodes) {
            if (_ticked.contains(n->stock.id))
                out.append(StockWithPath{pathName(n->stock), n->stock});
            if (n->children)
                visit(*n->children);
        }
    };
    visit(_roots);
    return out;
}

QString StockPickerTree::pathName(const Stock& stock) const
{
    // A stock that never got a node here falls back to its plain name.
    return _pathNames.value(stock.id, stock.name);
}

#include "moc_stock_picker_tree.cpp"
