#pragma once

#include "domain/billing/billing_plan.h"
#include "screens/workspaces/workspace_local_list_dialog.h"
#include "screens/workspaces/workspace_plans.h"

#include <QList>

#include <functional>
#include <optional>

// Picks the workspace's plan among the plans the editor may offer; a tap
// reports the plan's id and closes. Nothing is sent to the service. When
// the plans could not be read (`readPlansAgain` given) it says so in the
// list's place, and its retry reads them with `readPlansAgain`.
class WorkspacePlanPickerDialog : public WorkspaceLocalListDialog
{
    Q_OBJECT

public:
    using OnSelected = std::function<void(const QString& planId)>;
    WorkspacePlanPickerDialog(QWidget* context, const QList<BillingPlan>& plans,
                              const std::optional<BillingPlan>& currentPlan,
                              std::optional<QString> selectedPlanId, OnSelected onSelected, bool restrict,
                              bool morePlans = false, WorkspacePlansRead readPlansAgain = {});

    // The plans read again.
    void takePlans(WorkspacePlans plans);

    const QList<BillingPlan>& shownPlans() const { return _shown; }
    // Price, period, member limit and the inactive mark joined by " · ".
    static QString planSubtitle(const BillingPlan& plan);
    void pick(int row);

protected:
    qsizetype filterRows(const QString& text) override;
    qsizetype totalRows() const override { return _visible.size(); }
    void fillRows(QListWidget* list) override;
    void rowActivated(int row) override { pick(row); }

private:
    std::optional<BillingPlan> _currentPlan;
    bool _restrict;
    QList<BillingPlan> _visible;
    QList<BillingPlan> _shown;
    std::optional<QString> _selected;
    OnSelected _onSelected;
};

QCoro::Task<void> showPlanPickerDialog(QList<BillingPlan> plans, QWidget* context,
                                       std::optional<BillingPlan> currentPlan, std::optional<QString> selectedPlanId,
                                       WorkspacePlanPickerDialog::OnSelected onSelected, bool restrict,
                                       bool morePlans = false, WorkspacePlansRead readPlansAgain = {});
