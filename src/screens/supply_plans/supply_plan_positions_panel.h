#pragma once

#include "app/session/flow_binding.h"
#include "domain/products/product.h"
#include "domain/stocks/stock.h"
#include "domain/supply_plans/supply_plan.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class GenericTable;
class GenericTableStateManager;
class MyText;
class SupplyPlanToolbarButton;
class WsSupplyPlanListController;
struct GenericTableActiveCellEvent;
struct GenericTableRowCheckedEvent;

// The lower panel of the supply-plan screen: the positions of the selected
// or checked stocks in a grid with a text filter and row check boxes, and
// the add, CSV import, edit and delete flows. A cell outside the check
// column opens the position's substitutions.
class SupplyPlanPositionsPanel : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kTableId = QStringLiteral("ws_supply_plans_v3");

    explicit SupplyPlanPositionsPanel(WsSupplyPlanListController* controller, QWidget* parent = nullptr);

    // Redraws from the controller's state.
    void rebuild();

    const QString& filterText() const { return _filterText; }
    void setFilterText(const QString& text);
    // The positions in the order the grid shows them.
    QList<SupplyPlan> shownRows() const;
    QString countText() const;

    GenericTable* table() const { return _table; }
    SupplyPlanToolbarButton* addButton() const { return _add; }
    SupplyPlanToolbarButton* csvButton() const { return _csv; }
    SupplyPlanToolbarButton* editButton() const { return _edit; }
    SupplyPlanToolbarButton* deleteButton() const { return _delete; }
    MyText* incompleteText() const { return _incomplete; }

    bool canAdd() const;
    bool canEdit() const;
    bool canDelete() const;

    // The flows of the buttons.
    QCoro::Task<void> showAddSupplyPlanDialog();
    QCoro::Task<void> importSupplyPlansCsv();
    QCoro::Task<void> showEditSupplyPlanDialog();
    QCoro::Task<void> showDeletePlansDialog();
    // The grid's row check boxes and active cells.
    void onRowChecked(const GenericTableRowCheckedEvent& event);
    void onActiveCellChanged(const GenericTableActiveCellEvent& event);

Q_SIGNALS:
    void substitutionsRequested(const SupplyPlan& plan);

private:
    QCoro::Task<std::optional<Stock>> pickProvider(Stock target);
    QCoro::Task<std::optional<Product>> createProductAndReturn(QWidget* context);

    QPointer<WsSupplyPlanListController> _controller;
    GenericTable* _table = nullptr;
    MyText* _count = nullptr;
    MyText* _incomplete = nullptr;
    SupplyPlanToolbarButton* _add = nullptr;
    SupplyPlanToolbarButton* _csv = nullptr;
    SupplyPlanToolbarButton* _edit = nullptr;
    SupplyPlanToolbarButton* _delete = nullptr;
    QString _filterText;
    GenericTableStateManager* _gridState = nullptr;
};
