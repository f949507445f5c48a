/*
 * Declares the billing operations for plans, workspace subscriptions, balances and YooKassa
 * payments, each as an awaitable task. Plans are addressed by their own id, while subscriptions,
 * balances and payments are tied to a workspace id. The class adds nothing to the interface but
 * its two shared collaborators and a private token lookup.
 */
#pragma once

#include "domain/billing/billing_repository.h"

#include <memory>

// Named only inside shared_ptr here, so their full headers are needed just in the source file.
class ApiClient;
class AuthTokenManager;

// Billing over "authorizedClient" with the global token.
class BillingRepositoryImpl : public BillingRepository {
public:
    // Takes both pointers by value and moves them into the members. Neither is checked, and both
    // are dereferenced by later calls, so they must not be null.
    BillingRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<PaginatedBillingPlans> listPlans(int limit, std::optional<int> page, std::optional<QString> search,
                                                 std::optional<QString> workspaceId) override;
    QCoro::Task<BillingPlan> getPlan(QString id) override;
    // An absent maxMembers or periodDays is a value of its own, distinct from 0, and stays
    // distinct on the way to the client.
    QCoro::Task<QString> createPlan(QString description, std::optional<int> maxMembers, QString name,
                                    std::optional<int> periodDays, QString price) override;
    // The id comes second, after the description, unlike in the calls that take an id alone.
    QCoro::Task<QString> updatePlan(QString description, QString id, std::optional<int> maxMembers, QString name,
                                    std::optional<int> periodDays, QString price) override;
    QCoro::Task<QString> activatePlan(QString id) override;
    QCoro::Task<QString> deActivatePlan(QString id) override;
    QCoro::Task<QString> deletePlan(QString id) override;
    QCoro::Task<BatchResult> activatePlanBatch(QStringList ids) override;
    QCoro::Task<BatchResult> deActivatePlanBatch(QStringList ids) override;
    QCoro::Task<BatchResult> deletePlanBatch(QStringList ids) override;
    QCoro::Task<BillingSubscription> subscribeForWorkspace(QString planId, QString workspaceId) override;
    QCoro::Task<SubscriptionsList> listSubscriptions(QString workspaceId) override;
    QCoro::Task<QString> enableAutoRenew(QString workspaceId) override;
    QCoro::Task<QString> disableAutoRenew(QString workspaceId) override;
    QCoro::Task<WorkspaceBalance> getBalance(QString workspaceId) override;
    // Amounts are decimal texts, here and in topDown, so no rounding happens between the caller
    // and the client.
    QCoro::Task<BalanceTransaction> topUp(QString amount, QString workspaceId) override;
    QCoro::Task<BalanceTransaction> topDown(QString amount, QString workspaceId) override;
    // Takes neither limit nor page; the implementation fixes both.
    QCoro::Task<PaginatedTransactions> listTransactions(QString workspaceId) override;
    // The session returned holds the payment id and a confirmation token. The id is what
    // checkYooKassaPayment takes to ask about that payment later.
    QCoro::Task<YooKassaPaymentSession> createYooKassaPayment(QString amount, std::optional<QString> payerDisplayName,
                                                              std::optional<QString> payerInn, QString payerType,
                                                              QString workspaceId) override;
    // The result may lack a balance even when the check itself succeeds.
    QCoro::Task<YooKassaCheckResult> checkYooKassaPayment(QString paymentId, QString workspaceId) override;

private:
    QString _token() const;

    // Tasks use these members through this, so the repository has to stay alive until its tasks
    // have finished.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
