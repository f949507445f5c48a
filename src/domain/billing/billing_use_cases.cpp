/*
 * Forwards billing requests to the repository, one repository call per method. Each method is a
 * coroutine that owns its arguments by value, so they stay alive in its frame while the
 * repository's task is pending. The shared pointer is not copied into that frame: it is this
 * object that keeps the repository alive, so keep the object until its tasks have finished.
 * Failures thrown by the repository pass through co_await to the caller, as nothing here catches
 * them.
 */
#include "domain/billing/billing_use_cases.h"

BillingUseCases::BillingUseCases(std::shared_ptr<BillingRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedBillingPlans> BillingUseCases::listPlans(int limit, std::optional<int> page,
                                                              std::optional<QString> search,
                                                              std::optional<QString> workspaceId)
{
    // Unset options are handed on as nullopt, with no default page or search text filled in here.
    co_return co_await _repository->listPlans(limit, page, search, workspaceId);
}

QCoro::Task<BillingPlan> BillingUseCases::getPlan(QString id)
{
    co_return co_await _repository->getPlan(id);
}

QCoro::Task<QString> BillingUseCases::createPlan(QString description, std::optional<int> maxMembers, QString name,
                                                 std::optional<int> periodDays, QString price)
{
    co_return co_await _repository->createPlan(description, maxMembers, name, periodDays, price);
}

QCoro::Task<QString> BillingUseCases::updatePlan(QString description, QString id, std::optional<int> maxMembers,
                                                 QString name, std::optional<int> periodDays, QString price)
{
    // Passes the complete set of plan fields along with the id. There is no way here to name only
    // the fields that changed, so a caller supplies the ones it wants to keep as well.
    co_return co_await _repository->updatePlan(description, id, maxMembers, name, periodDays, price);
}

QCoro::Task<QString> BillingUseCases::activatePlan(QString id)
{
    co_return co_await _repository->activatePlan(id);
}

QCoro::Task<QString> BillingUseCases::deActivatePlan(QString id)
{
    co_return co_await _repository->deActivatePlan(id);
}

QCoro::Task<QString> BillingUseCases::deletePlan(QString id)
{
    co_return co_await _repository->deletePlan(id);
}

QCoro::Task<BatchResult> BillingUseCases::activatePlanBatch(QStringList ids)
{
    // Makes one call for the whole list, not one per id. An empty list is forwarded too. The
    // caller has to look at the errors in the result, because a task that finishes normally can
    // still report failed items.
    co_return co_await _repository->activatePlanBatch(ids);
}

QCoro::Task<BatchResult> BillingUseCases::deActivatePlanBatch(QStringList ids)
{
    co_return co_await _repository->deActivatePlanBatch(ids);
}

QCoro::Task<BatchResult> BillingUseCases::deletePlanBatch(QStringList ids)
{
    co_return co_await _repository->deletePlanBatch(ids);
}

QCoro::Task<BillingSubscription> BillingUseCases::subscribeForWorkspace(QString planId, QString workspaceId)
{
    // Both arguments are QString; the plan comes first and the workspace second.
    co_return co_await _repository->subscribeForWorkspace(planId, workspaceId);
}

QCoro::Task<SubscriptionsList> BillingUseCases::listSubscriptions(QString workspaceId)
{
    co_return co_await _repository->listSubscriptions(workspaceId);
}

QCoro::Task<QString> BillingUseCases::enableAutoRenew(QString workspaceId)
{
    co_return co_await _repository->enableAutoRenew(workspaceId);
}

QCoro::Task<QString> BillingUseCases::disableAutoRenew(QString workspaceId)
{
    co_return co_await _repository->disableAutoRenew(workspaceId);
}

QCoro::Task<WorkspaceBalance> BillingUseCases::getBalance(QString workspaceId)
{
    co_return co_await _repository->getBalance(workspaceId);
}

QCoro::Task<BalanceTransaction> BillingUseCases::topUp(QString amount, QString workspaceId)
{
    // The amount stays a text all the way, so no rounding through a floating-point type can creep
    // in here. It is not parsed either, so a malformed or empty text reaches the repository.
    co_return co_await _repository->topUp(amount, workspaceId);
}

QCoro::Task<BalanceTransaction> BillingUseCases::topDown(QString amount, QString workspaceId)
{
    co_return co_await _repository->topDown(amount, workspaceId);
}

QCoro::Task<PaginatedTransactions> BillingUseCases::listTransactions(QString workspaceId)
{
    // Gives one page of at most 50 items, so the total can be larger than the list: with 120
    // transactions, the total is 120 while the list stops at 50.
    co_return co_await _repository->listTransactions(workspaceId);
}

QCoro::Task<YooKassaPaymentSession> BillingUseCases::createYooKassaPayment(QString amount,
                                                                           std::optional<QString> payerDisplayName,
                                                                           std::optional<QString> payerInn,
                                                                           QString payerType, QString workspaceId)
{
    // Three of the five arguments are plain QString and two are optional; a QString converts to an
    // optional one, so a wrong order can still compile.
    co_return co_await _repository->createYooKassaPayment(amount, payerDisplayName, payerInn, payerType, workspaceId);
}

QCoro::Task<YooKassaCheckResult> BillingUseCases::checkYooKassaPayment(QString paymentId, QString workspaceId)
{
    // Makes a single check and does not wait or repeat. A caller that wants to follow a payment
    // until it settles has to call this again.
    co_return co_await _repository->checkYooKassaPayment(paymentId, workspaceId);
}
