#pragma once

#include "screens/shared/stocks/stock_tree_node.h"

#include <QPointer>
#include <QWidget>

class KitLoadFailed;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class WsSupplyPlanListController;

// The stock tree of the supply-plan screen: the root row (every stock of
// the workspace) and the visible stock rows with their expanders, check
// boxes, icons, names, INNs and provider badges; a progress ring alone
// while the top level loads, and the failed-load state with its retry when
// it could not be loaded.
class SupplyPlanTreePanel : public QWidget
{
    Q_OBJECT

public:
    explicit SupplyPlanTreePanel(WsSupplyPlanListController* controller, QWidget* parent = nullptr);

    void rebuild();
    // The rows as built: the root row first.
    QList<QWidget*> rows() const;
    QWidget* rowFor(const QString& stockId) const;
    // Shown in place of the rows when the tree could not be loaded.
    KitLoadFailed* failedView() const { return _failed; }

private:
    QWidget* rootRow();
    QWidget* stockRow(const StockTreeNodePtr& node);

    QPointer<WsSupplyPlanListController> _controller;
    QStackedLayout* _stack = nullptr;
    QWidget* _loading = nullptr;
    KitLoadFailed* _failed = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _rows = nullptr;
};
