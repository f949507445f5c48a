#pragma once

#include "domain/stocks/stock.h"

#include <QList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

struct StockTreeNode;
using StockTreeNodePtr = std::shared_ptr<StockTreeNode>;

// One loaded stock of a stock tree. Nodes are shared, so a request that
// outlives a reload still holds a valid (if detached) node.
struct StockTreeNode {
    explicit StockTreeNode(Stock s)
        : stock(std::move(s))
    {
    }

    Stock stock;
    // None until the next level was read; an empty list means it was read
    // and had nothing.
    std::optional<QList<StockTreeNodePtr>> children;
    // Only ever set once `children` is present.
    bool expanded = false;
    // A request for this node's children or subtree runs.
    bool loading = false;
    // The last request for the next level failed: the level is still
    // unknown (no children), the node stays expandable, and the views say
    // the level could not be read, with a retry.
    bool childrenFailed = false;

    int level() const { return stock.depth(); }
    bool hasChildren() const { return children ? !children->isEmpty() : stock.hasChildren; }
};

// New nodes, one per stock, in the given order.
QList<StockTreeNodePtr> makeStockTreeNodes(const QList<Stock>& stocks);

// Puts a subtree read at once (every stock below `node`, in any order) under
// `node`, level by level: `make` makes a node's children of its stocks
// (`expand`: each such node is unfolded), and `placed` is told of every
// child made. A node the subtree holds nothing under gets an empty level,
// unless it already had one.
void placeStockSubtree(const StockTreeNodePtr& node, const QList<Stock>& subtree, bool expand,
                       const std::function<QList<StockTreeNodePtr>(const StockTreeNodePtr& parent,
                                                                   const QList<Stock>& stocks)>& make,
                       const std::function<void(const StockTreeNodePtr& child)>& placed);

// A level of stocks as `read` gives it (a copy: whoever asked may go while
// it reads), or none when it could not be read.
QCoro::Task<std::optional<QList<Stock>>> readStockLevel(std::function<QCoro::Task<QList<Stock>>()> read);
