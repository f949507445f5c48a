/*
 * Declares the abstract interface between the billing use cases and whatever carries out the
 * requests. Plans are addressed by their own id, while subscriptions, balances and transactions
 * are addressed by workspace id. An online payment takes two steps: one call starts it and yields
 * a payment id, and a later call checks that id. Parameters stand in alphabetical order, not in
 * order of importance.
 */
#pragma once

#include "domain/batch_result.h"
#include "domain/billing/balance_transaction.h"
#include "domain/billing/billing_plan.h"
#include "domain/billing/billing_subscription.h"
#include "domain/billing/paginated_billing_plans.h"
#include "domain/billing/paginated_transactions.h"
#include "domain/billing/subscriptions_list.h"
#include "domain/billing/workspace_balance.h"
#include "domain/billing/yoo_kassa_check_result.h"
#include "domain/billing/yoo_kassa_payment_session.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Plans, subscriptions, balances, transactions and online payments of
// workspaces. Every call carries the signed-in user's token; amounts are
// decimal texts passed on as they are.
class BillingRepository {
public:
    virtual ~BillingRepository() = default;

    // The limit is required, while page, search and workspaceId may each be nullopt. There are no
    // default arguments at this level, so a caller must pass all four.
    virtual QCoro::Task<PaginatedBillingPlans> listPlans(int limit, std::optional<int> page,
                                                         std::optional<QString> search,
                                                         std::optional<QString> workspaceId) = 0;
    virtual QCoro::Task<BillingPlan> getPlan(QString id) = 0;
    // nullopt for maxMembers or periodDays means that no value is given, which differs from
    // passing 0.
    virtual QCoro::Task<QString> createPlan(QString description, std::optional<int> maxMembers, QString name,
                                            std::optional<int> periodDays, QString price) = 0;
    // The same fields as createPlan, with the id in second place, between description and
    // maxMembers.
    virtual QCoro::Task<QString> updatePlan(QString description, QString id, std::optional<int> maxMembers,
                                            QString name, std::optional<int> periodDays, QString price) = 0;
    virtual QCoro::Task<QString> activatePlan(QString id) = 0;
    virtual QCoro::Task<QString> deActivatePlan(QString id) = 0;
    virtual QCoro::Task<QString> deletePlan(QString id) = 0;
    // Returns a count together with error texts, so a batch can succeed in part: of 5 ids, 3 done
    // and 2 failed gives a count of 3 and 2 errors.
    virtual QCoro::Task<BatchResult> activatePlanBatch(QStringList ids) = 0;
    virtual QCoro::Task<BatchResult> deActivatePlanBatch(QStringList ids) = 0;
    virtual QCoro::Task<BatchResult> deletePlanBatch(QStringList ids) = 0;
    virtual QCoro::Task<BillingSubscription> subscribeForWorkspace(QString planId, QString workspaceId) = 0;
    virtual QCoro::Task<SubscriptionsList> listSubscriptions(QString workspaceId) = 0;
    virtual QCoro::Task<QString> enableAutoRenew(QString workspaceId) = 0;
    virtual QCoro::Task<QString> disableAutoRenew(QString workspaceId) = 0;
    virtual QCoro::Task<WorkspaceBalance> getBalance(QString workspaceId) = 0;
    virtual QCoro::Task<BalanceTransaction> topUp(QString amount, QString workspaceId) = 0;
    // The direction lies in the choice of method, topUp or topDown, and the amount has the same
    // form in both.
    virtual QCoro::Task<BalanceTransaction> topDown(QString amount, QString workspaceId) = 0;
    // The first page of at most 50 transactions.
    virtual QCoro::Task<PaginatedTransactions> listTransactions(QString workspaceId) = 0;
    virtual QCoro::Task<YooKassaPaymentSession> createYooKassaPayment(QString amount,
                                                                      std::optional<QString> payerDisplayName,
                                                                      std::optional<QString> payerInn,
                                                                      QString payerType, QString workspaceId) = 0;
    // Takes the paymentId from the session that createYooKassaPayment returned, along with the
    // workspace id.
    virtual QCoro::Task<YooKassaCheckResult> checkYooKassaPayment(QString paymentId, QString workspaceId) = 0;
};
