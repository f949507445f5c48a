/*
 * Builds tree nodes from flat stock lists and reads one level of stocks with failures caught.
 * placeStockSubtree groups the stocks by parent path first, then descends from the given node, so
 * a child may come before its parent in the list. readStockLevel turns any exception into nullopt,
 * which keeps a failed read distinct from an empty level.
 */
#include "screens/shared/stocks/stock_tree_node.h"

#include "screens/shared/stocks/stock_paths.h"

#include <QHash>

QList<StockTreeNodePtr> makeStockTreeNodes(const QList<Stock>& stocks)
{
    QList<StockTreeNodePtr> nodes;
    nodes.reserve(stocks.size());
    for (const Stock& s : stocks)
        nodes.append(std::make_shared<StockTreeNode>(s));
    return nodes;
}

void placeStockSubtree(const StockTreeNodePtr& node, const QList<Stock>& subtree, bool expand,
                       const std::function<QList<StockTreeNodePtr>(const StockTreeNodePtr& parent,
                                                                   const QList<Stock>& stocks)>& make,
                       const std::function<void(const StockTreeNodePtr& child)>& placed)
{
    QHash<QString, QList<Stock>> groups;
    for (const Stock& s : subtree) {
        if (s.depth() < 2)
            continue;
        groups[StockPaths::parentPath(s.path)].append(s);
    }
    // With B under A and C under B, listed as C, B, the groups are A: [B] and B: [C]; build(A)
    // makes B, reports it through placed, and only then build(B) makes C.
    std::function<void(const StockTreeNodePtr&)> build = [&](const StockTreeNodePtr& n) {
        const auto it = groups.constFind(n->stock.path);
        if (it != groups.constEnd() && !it->isEmpty()) {
            n->children = make(n, *it);
            if (expand)
                n->expanded = true;
            for (const StockTreeNodePtr& child : *n->children) {
                placed(child);
                // A path listed under itself would never end.
                if (child->stock.path != n->stock.path)
                    build(child);
            }
        } else if (!n->children) {
            n->children = QList<StockTreeNodePtr>();
        }
    };
    build(node);
}

QCoro::Task<std::optional<QList<Stock>>> readStockLevel(std::function<QCoro::Task<QList<Stock>>()> read)
{
    try {
        auto call = read();
        QList<Stock> level = co_await std::move(call);
        co_return level;
    } catch (...) {
    }
    co_return std::nullopt;
}
