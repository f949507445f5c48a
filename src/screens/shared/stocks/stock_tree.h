#pragma once

#include "screens/shared/stocks/stock_tree_node.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class WsStocksUseCases;

// The tree half of a stock screen: the workspace's stocks loaded level by
// level, which nodes are expanded, checked and selected. The stock screen
// and the supply-plan screen each own one and put their own lists (balances,
// plan positions) beside it; they reload those after the operations that
// say so.
//
// Failures of the requests are shown through the notifier with the stock
// screens' keys; nothing escapes except from listTopStocks/listChildStocks.
class StockTree : public QObject {
    Q_OBJECT

public:
    explicit StockTree(std::shared_ptr<WsStocksUseCases> stocks, QObject* parent = nullptr);
    ~StockTree() override;

    const QList<StockTreeNodePtr>& roots() const { return _roots; }
    bool treeLoading() const { return _treeLoading; }
    // The last load of the top level failed. With no tree loaded before,
    // the views say that the stocks could not be loaded, with a retry.
    bool loadFailed() const { return _loadFailed; }
    const StockTreeNodePtr& selectedNode() const { return _selectedNode; }
    bool rootSelected() const { return _rootSelected; }
    // Checked stock ids in the order they were checked.
    const QStringList& checkedIds() const { return _checkedIds; }
    bool isChecked(const QString& id) const { return _checkedIds.contains(id); }

    // Reloads the top level, then restores expansion, selection and checks
    // by stock id. A failure keeps the old tree and is remembered
    // (loadFailed) until a load goes through. A load overtaken by a newer
    // one drops its result.
    QCoro::Task<void> loadTree();
    // Expands (loading the next level once) or collapses. A level that
    // could not be read marks the node (childrenFailed) and stays unread.
    QCoro::Task<void> toggleNode(StockTreeNodePtr node);
    // The retry of a level that could not be read: expands the node, or,
    // when it is checked, reads and checks its whole subtree.
    QCoro::Task<void> loadChildrenAgain(StockTreeNodePtr node);
    // Checks the node with its whole subtree (one request), or unchecks it
    // with its loaded descendants.
    QCoro::Task<void> toggleCheck(StockTreeNodePtr node);
    void selectNode(const StockTreeNodePtr& node);
    // Selects the root row and clears every check.
    void selectRoot();
    // The node's stock goes away: the selection is dropped when it is that
    // stock (the root row stays unselected until the next load).
    void forgetSelectedIf(const QString& stockId);

    // The rows below the root row, in order.
    QList<StockTreeNodePtr> flatVisibleNodes() const;
    // The path for a new stock under the parent, or at the top level, from
    // the level as the service holds it: a level not read yet is read (the
    // top level again after its last load failed); none when it could not
    // be read.
    QCoro::Task<std::optional<QString>> nextChildPath(StockTreeNodePtr parent);
    StockTreeNodePtr rootNodeForNode(const StockTreeNodePtr& node) const;
    StockTreeNodePtr findNodeById(const QString& id) const;

    // Loaders for the stock pickers; failures reach the caller.
    QCoro::Task<QList<Stock>> listTopStocks();
    QCoro::Task<QList<Stock>> listChildStocks(QString parentId);

    // A stock may not move under itself or one of its descendants.
    static bool isSameOrDescendant(const Stock& ancestor, const Stock& candidate);

Q_SIGNALS:
    // The tree rows changed.
    void treeChanged();
    // What the stock toolbar reads changed (loading, selection).
    void toolbarChanged();

private:
    QStringList collectExpandedIds() const;
    QCoro::Task<void> restoreExpansion(QList<StockTreeNodePtr> nodes, QStringList expanded);
    QCoro::Task<void> checkAndExpandRecursive(StockTreeNodePtr node);
    void uncheckRecursive(const StockTreeNodePtr& node);

    std::shared_ptr<WsStocksUseCases> _stocks;
    QList<StockTreeNodePtr> _roots;
    bool _treeLoading = false;
    bool _loadFailed = false;
    StockTreeNodePtr _selectedNode;
    bool _rootSelected = true;
    QStringList _checkedIds;
    int _loadGeneration = 0;
};
