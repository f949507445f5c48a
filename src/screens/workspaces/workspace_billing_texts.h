#pragma once

#include "domain/billing/balance_transaction.h"
#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Dates, descriptions and filters of the workspace editor and its billing
// dialogs (plans, subscriptions, transactions).
namespace WorkspaceBillingTexts {

// Local time as year-month-day hours:minutes (the year not padded).
QString fmtDtFull(const QDateTime& time);
// "-" for none, else fmtDtFull.
QString fmtDt(const std::optional<QDateTime>& time);
// "-" for none; the text of "workspace_tariff_unlimited" from the stored
// year 9999 on; else fmtDtFull.
QString fmtDtExpires(const std::optional<QDateTime>& time);

// The description of a transaction as shown: a top-up's JSON description
// ("desc", "paytype", "name", "inn") as its text and the paying company;
// anything else trimmed; none when there is nothing to show.
std::optional<QString> formatTxDescription(const std::optional<QString>& description, const QString& type);

// The plans the picker offers: with `restrict`, the active plans and the
// selected one; without, all; plus the current plan at the end when it is
// the selected one and not among them.
QList<BillingPlan> resolveVisiblePlansForPicker(const QList<BillingPlan>& plans,
                                                const std::optional<BillingPlan>& currentPlan,
                                                const std::optional<QString>& selectedPlanId, bool restrict);

// The plan of an id in the list, else `fallback` when it has that id.
std::optional<BillingPlan> planOf(const QList<BillingPlan>& plans, const std::optional<QString>& id,
                                  const std::optional<BillingPlan>& fallback);

// The plan's period: the days, or the text of "workspace_tariff_unlimited"
// for none and below 1.
QString planPeriodText(const std::optional<int>& periodDays);

QList<BillingPlan> filterPlans(const QList<BillingPlan>& plans, const QString& text);
QList<BillingSubscription> filterSubscriptions(const QList<BillingSubscription>& subscriptions,
                                               const QList<BillingPlan>& plans, const QString& text);
// The caption of a transaction kind: "topup" and "subscription" in the
// interface language, any other kind of the service as it is stored.
QString transactionKindLabel(const QString& type);
// Every stored value of the transaction and its kind's caption, the time in
// ISO-8601 as stored, joined with blanks, in lower case.
QString transactionSearchIndex(const BalanceTransaction& tx);
QList<BalanceTransaction> filterTransactions(const QList<BalanceTransaction>& transactions, const QString& text);

// The counter of a filtered list: "shown / total", "0" when nothing shows.
QString counterText(qsizetype shown, qsizetype total);

} // namespace WorkspaceBillingTexts
