#pragma once

#include "domain/billing/billing_plan.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/table/generic_table_state_manager.h" // the box keeps a QPointer to it

#include <functional>

class TariffListController;

// The table of tariff plans over the tariff list's controller: paging as
// the grid scrolls, the search handed to the controller at once (the
// controller waits), the status as a chip, and per row the edit,
// activate or deactivate and delete actions (a spinner while the plan is
// busy). A page that fails to load ends the paging without a message.
class TariffsTableBox : public ListTableBox
{
    Q_OBJECT

public:
    using PlanAction = std::function<void(const BillingPlan&)>;
    struct Actions {
        PlanAction edit;
        PlanAction activate;
        PlanAction deactivate;
        PlanAction remove;
    };

    TariffsTableBox(TariffListController* controller, Actions actions, QWidget* parent = nullptr);

    static GenericTableRow _buildRowForPlan(const BillingPlan& plan);
    // "-" for none, else local time as yyyy-MM-dd HH:mm.
    static QString _formatDateTime(const std::optional<QDateTime>& time);

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    QString checkedRowId(const GenericTableRow& row) const override;
    void rowTapped(const GenericTableRow& row) override;
    void searchChanged(const QString& text) override;

private:
    QWidget* actionCell(const QString& planId, QWidget* parent) const;

    TariffListController* _ctrl;
    Actions _actions;
};
