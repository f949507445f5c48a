#include "screens/shared/stocks/stock_tree_node.h"

QList<StockTreeNodePtr> makeStockTreeNodes(const QList<Stock>& stocks)
{
    QList<StockTreeNodePtr> nodes;
    nodes.reserve(stocks.size());
    for (const Stock& s : stocks)
        nodes.append(std::make_shared<StockTreeNode>(s));
    return nodes;
}
