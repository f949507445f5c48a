#pragma once

#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"
#include "screens/workspaces/workspace_local_list_dialog.h"
#include "screens/workspaces/workspace_plans.h"

#include <QList>

// Every subscription a workspace has had, titled by its plan's name (the
// plan id when the plan is not known), filtered as the user types. When the
// plans could not be read (`readPlansAgain` given) it says so in the list's
// place, and its retry reads them with `readPlansAgain`.
class WorkspaceSubscriptionsDialog : public WorkspaceLocalListDialog
{
    Q_OBJECT

public:
    WorkspaceSubscriptionsDialog(QWidget* context, QList<BillingPlan> plans, QList<BillingSubscription> subscriptions,
                                 bool morePlans = false, WorkspacePlansRead readPlansAgain = {});

    // The plans read again.
    void takePlans(WorkspacePlans plans);

    const QList<BillingSubscription>& shownSubscriptions() const { return _shown; }
    // Status, start, expiry, auto-renewal and creator joined by " · ".
    static QString subscriptionSubtitle(const BillingSubscription& subscription);

protected:
    qsizetype filterRows(const QString& text) override;
    qsizetype totalRows() const override { return _all.size(); }
    void fillRows(QListWidget* list) override;

private:
    QList<BillingPlan> _plans;
    QList<BillingSubscription> _all;
    QList<BillingSubscription> _shown;
};

// Opens the dialog; completes when it is closed.
QCoro::Task<void> showWorkspaceSubscriptionsDialog(QList<BillingPlan> plans, QWidget* context,
                                                   QList<BillingSubscription> subscriptions, bool morePlans = false,
                                                   WorkspacePlansRead readPlansAgain = {});
