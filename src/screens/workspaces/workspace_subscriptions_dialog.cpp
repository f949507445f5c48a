/*
 * Lists a workspace's subscriptions, each titled by its plan, and narrows them by the typed text.
 * The constructor stores both lists, sets the note or the failed state, and calls start last.
 * filterRows puts the matches into _shown and fillRows draws from it, so a fill shows the result
 * of the latest filter. takePlans swaps the plans later on, and both steps use the new ones from
 * their next run.
 */
#include "screens/workspaces/workspace_subscriptions_dialog.h"

#include "core/i18n/text_keys.h"
#include "screens/workspaces/workspace_billing_texts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QListWidget>
#include <QPointer>

using namespace WorkspaceBillingTexts;

WorkspaceSubscriptionsDialog::WorkspaceSubscriptionsDialog(QWidget* context, QList<BillingPlan> plans,
                                                           QList<BillingSubscription> subscriptions, bool morePlans,
                                                           WorkspacePlansRead readPlansAgain)
    : WorkspaceLocalListDialog(context, TR_KEY("workspace_subscriptions_btn"), true),
      _plans(std::move(plans)),
      _all(std::move(subscriptions))
{
    setObjectName(QStringLiteral("WorkspaceSubscriptionsDialog"));
    if (morePlans) {
        setNote(kitTranslate(TR_KEY("workspace_plans_cut_note")));
    }
    // Without the plans a subscription would read as a bare plan id.
    if (readPlansAgain) {
        // The retry may outlive the dialog, so it holds a QPointer, which turns null when the
        // dialog is destroyed, instead of a bare this.
        QPointer<WorkspaceSubscriptionsDialog> self(this);
        setUnread(TR_KEY("workspace_plans_failed"),
                  [self, readPlansAgain] { return readPlansInto(self, readPlansAgain); });
    }
    // Comes after the note and the unread state are set. It is called here because virtual calls
    // made from the base constructor would not reach this class's overrides.
    start();
}

// Replaces only the stored plans; _shown is untouched. The note is set when the new list is cut
// too, and otherwise left as it was.
void WorkspaceSubscriptionsDialog::takePlans(WorkspacePlans plans)
{
    _plans = std::move(plans.items);
    if (plans.hasMore) {
        setNote(kitTranslate(TR_KEY("workspace_plans_cut_note")));
    }
}

// The status part is always there. With only an expiry besides, two parts are joined by one
// separator; absent parts leave no gap.
QString WorkspaceSubscriptionsDialog::subscriptionSubtitle(const BillingSubscription& s)
{
    QStringList parts;
    parts << kitTranslate(TR_KEY("workspace_subscription_status")) + QStringLiteral(": ") + s.status;
    if (s.startedAt) {
        parts << kitTranslate(TR_KEY("workspace_subscription_started")) + QStringLiteral(": ") + fmtDt(s.startedAt);
    }
    if (s.expiresAt) {
        parts << kitTranslate(TR_KEY("workspace_tariff_expires")) + QStringLiteral(": ") + fmtDtExpires(s.expiresAt);
    }
    if (s.autoRenew) {
        parts << kitTranslate(TR_KEY("workspace_subscription_auto_renew"));
    }
    if (s.createdByEmail && !s.createdByEmail->isEmpty()) {
        parts << kitTranslate(TR_KEY("workspace_subscription_created_by")) + QStringLiteral(": ") + *s.createdByEmail;
    }
    return parts.join(QStringLiteral(" · "));
}

qsizetype WorkspaceSubscriptionsDialog::filterRows(const QString& text)
{
    // _all stays whole, so a shorter text can bring rows back.
    _shown = filterSubscriptions(_all, _plans, text);
    return _shown.size();
}

void WorkspaceSubscriptionsDialog::fillRows(QListWidget* list)
{
    for (const BillingSubscription& s : _shown) {
        // The match is exact and case-sensitive: any other status gets the cross and the red.
        const bool active = s.status == QLatin1String("active");
        const auto plan = planOf(_plans, s.planId, std::nullopt);
        auto* title = MyText::data(plan ? plan->name : s.planId);
        title->setFontWeight(600);
        auto* row = makeRow(active ? QStringLiteral("✔") : QStringLiteral("✖"),
                            QColor::fromRgba(active ? 0xFF43A047 : 0xFFE53935), title, {subscriptionSubtitle(s)},
                            std::nullopt, nullptr, true);
        addRow(list, row, 64);
    }
}

QCoro::Task<void> showWorkspaceSubscriptionsDialog(QList<BillingPlan> plans, QWidget* context,
                                                   QList<BillingSubscription> subscriptions, bool morePlans,
                                                   WorkspacePlansRead readPlansAgain)
{
    auto* dialog = new WorkspaceSubscriptionsDialog(context, std::move(plans), std::move(subscriptions), morePlans,
                                                    std::move(readPlansAgain));
    co_await KitDialogRunner::run(dialog);
}

#include "moc_workspace_subscriptions_dialog.cpp"
