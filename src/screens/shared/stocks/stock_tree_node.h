#pragma once

#include "domain/stocks/stock.h"

#include <QList>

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
    // None until the next level was requested; an empty list means it was
    // requested and had nothing, or the request failed.
    std::optional<QList<StockTreeNodePtr>> children;
    // Only ever set once `children` is present.
    bool expanded = false;
    // A request for this node's children or subtree runs.
    bool loading = false;

    int level() const { return stock.depth(); }
    bool hasChildren() const { return children ? !children->isEmpty() : stock.hasChildren; }
};

// New nodes, one per stock, in the given order.
QList<StockTreeNodePtr> makeStockTreeNodes(const QList<Stock>& stocks);
