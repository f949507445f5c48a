/*
 * Offers the operations of BillingRepository through a concrete class and adds default arguments
 * for listing plans. The usual path for an online payment is to start it, open the payment page
 * with the returned token, and then check it by its payment id.
 */
#pragma once

#include "domain/billing/billing_repository.h"

#include <memory>

// Billing as the workspace and tariff screens use it.
class BillingUseCases {
public:
    explicit BillingUseCases(std::shared_ptr<BillingRepository> repository);

    // A call such as listPlans(20) sends a limit of 20 and leaves page, search and workspace
    // unset. To give only a workspace, pass nullopt for the two before it.
    QCoro::Task<PaginatedBillingPlans> listPlans(int limit, std::optional<int> page = std::nullopt,
                                                 std::optional<QString> search = std::nullopt,
                                                 std::optional<QString> workspaceId = std::nullopt);
    QCoro::Task<BillingPlan> getPlan(QString id);
    QCoro::Task<QString> createPlan(QString description, std::optional<int> maxMembers, QString name,
                                    std::optional<int> periodDays, QString price);
    QCoro::Task<QString> updatePlan(QString description, QString id, std::optional<int> maxMembers, QString name,
                                    std::optional<int> periodDays, QString price);
    QCoro::Task<QString> activatePlan(QString id);
    QCoro::Task<QString> deActivatePlan(QString id);
    QCoro::Task<QString> deletePlan(QString id);
    // Read both parts of the result: the count covers the items done, and the errors list the
    // failed ones.
    QCoro::Task<BatchResult> activatePlanBatch(QStringList ids);
    QCoro::Task<BatchResult> deActivatePlanBatch(QStringList ids);
    QCoro::Task<BatchResult> deletePlanBatch(QStringList ids);
    QCoro::Task<BillingSubscription> subscribeForWorkspace(QString planId, QString workspaceId);
    QCoro::Task<SubscriptionsList> listSubscriptions(QString workspaceId);
    QCoro::Task<QString> enableAutoRenew(QString workspaceId);
    QCoro::Task<QString> disableAutoRenew(QString workspaceId);
    QCoro::Task<WorkspaceBalance> getBalance(QString workspaceId);
    QCoro::Task<BalanceTransaction> topUp(QString amount, QString workspaceId);
    QCoro::Task<BalanceTransaction> topDown(QString amount, QString workspaceId);
    QCoro::Task<PaginatedTransactions> listTransactions(QString workspaceId);
    // Keep the paymentId of the returned session, since checkYooKassaPayment needs it.
    QCoro::Task<YooKassaPaymentSession> createYooKassaPayment(QString amount, std::optional<QString> payerDisplayName,
                                                              std::optional<QString> payerInn, QString payerType,
                                                              QString workspaceId);
    // The balance in the result is optional, so test it before use, whatever balanceUpdated says.
    QCoro::Task<YooKassaCheckResult> checkYooKassaPayment(QString paymentId, QString workspaceId);

private:
    // Shared ownership: the repository lives at least as long as this object.
    std::shared_ptr<BillingRepository> _repository;
};
