#pragma once

#include "screens/supply_plans/ws_supply_plan_list_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class KitIconButton;
class SupplyPlanPositionsPanel;
class SupplyPlanSplitBody;
class SupplyPlanToolbarButton;
class SupplyPlanTreePanel;
class QHBoxLayout;
class QVBoxLayout;

// The workspace's supply plans: the stock tree in the upper card with its
// toolbar, the positions of the chosen stocks in the lower panel, a divider
// that moves the split. One controller per open screen.
class WsSupplyPlanListScreen : public QWidget
{
    Q_OBJECT

public:
    // `controller`: taken over and registered; none makes one.
    explicit WsSupplyPlanListScreen(WsSupplyPlanListController* controller = nullptr, QWidget* parent = nullptr);
    ~WsSupplyPlanListScreen() override;

    WsSupplyPlanListController* controller() const { return _controller; }
    SupplyPlanTreePanel* treePanel() const { return _tree; }
    SupplyPlanPositionsPanel* positionsPanel() const { return _positions; }
    SupplyPlanSplitBody* splitBody() const { return _split; }
    KitIconButton* refreshButton() const { return _refresh; }
    SupplyPlanToolbarButton* createButton() const { return _create; }
    SupplyPlanToolbarButton* moveButton() const { return _move; }
    SupplyPlanToolbarButton* editButton() const { return _edit; }
    SupplyPlanToolbarButton* blockButton() const { return _block; }
    SupplyPlanToolbarButton* deleteButton() const { return _delete; }
    int gutter() const { return _gutter; }

    // The stock actions of the toolbar.
    QCoro::Task<void> showCreateStockDialog();
    QCoro::Task<void> showMoveStockDialog();
    QCoro::Task<void> showEditStockDialog();
    QCoro::Task<void> toggleBlockStock();
    QCoro::Task<void> showDeleteStockDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildToolbar();
    void recomputeScreenMetrics();

    QPointer<WsSupplyPlanListController> _controller;
    bool _ownsController = false;
    QVBoxLayout* _content = nullptr;
    KitIconButton* _refresh = nullptr;
    SupplyPlanTreePanel* _tree = nullptr;
    SupplyPlanPositionsPanel* _positions = nullptr;
    SupplyPlanSplitBody* _split = nullptr;
    QWidget* _card = nullptr;
    QWidget* _toolbar = nullptr;
    SupplyPlanToolbarButton* _create = nullptr;
    SupplyPlanToolbarButton* _move = nullptr;
    SupplyPlanToolbarButton* _edit = nullptr;
    SupplyPlanToolbarButton* _block = nullptr;
    SupplyPlanToolbarButton* _delete = nullptr;
    int _gutter = 0;
};
