#include "data/billing/billing_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/billing/billing_mappers.h"
#include "data/client/api_client.h"
#include "data/tokens/auth_token_manager.h"

namespace {

// What every caller asks of the transaction list: the first 50.
constexpr int kTransactionsLimit = 50;

} // namespace

BillingRepositoryImpl::BillingRepositoryImpl(std::shared_ptr<ApiClient> client,
                                             std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Called once per request, which lets a token replaced in the manager take effect on the next
// call. It needs a non-null token manager.
QString BillingRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<PaginatedBillingPlans> BillingRepositoryImpl::listPlans(int limit, std::optional<int> page,
                                                                    std::optional<QString> search,
                                                                    std::optional<QString> workspaceId) {
    // The two nullopt arguments are client options that this interface does not offer. An absent
    // page is handed on as absent; no default is filled in here.
    const ListPlansResponseDto dto =
        co_await _client->listPlans(_token(), limit, page, search, std::nullopt, std::nullopt, workspaceId);
    // Filled by position, with total before page: a reply with total 45, page 2 and 3 pages gives
    // the items, 45, 2, 3. The reply's limit is not passed on.
    co_return PaginatedBillingPlans{mapBillingList<BillingPlan>(dto.plans), dto.total, dto.page, dto.totalPages};
}

QCoro::Task<BillingPlan> BillingRepositoryImpl::getPlan(QString id) {
    co_return toDomain(co_await _client->getPlan(_token(), id));
}

QCoro::Task<QString> BillingRepositoryImpl::createPlan(QString description, std::optional<int> maxMembers,
                                                       QString name, std::optional<int> periodDays, QString price) {
    // maxMembers and periodDays have the same type, and so do the three texts, so only the order
    // keeps them apart. Absent limits are passed as absent, not as 0.
    co_return co_await _client->createPlan(_token(), description, maxMembers, name, periodDays, price);
}

QCoro::Task<QString> BillingRepositoryImpl::updatePlan(QString description, QString id,
                                                       std::optional<int> maxMembers, QString name,
                                                       std::optional<int> periodDays, QString price) {
    // The values go out exactly as given, without first reading the stored plan and merging. A
    // caller that wants to change one field must supply the others too.
    co_return co_await _client->updatePlan(_token(), description, id, maxMembers, name, periodDays, price);
}

QCoro::Task<QString> BillingRepositoryImpl::activatePlan(QString id) {
    co_return co_await _client->activatePlan(_token(), id);
}

QCoro::Task<QString> BillingRepositoryImpl::deActivatePlan(QString id) {
    co_return co_await _client->deActivatePlan(_token(), id);
}

QCoro::Task<QString> BillingRepositoryImpl::deletePlan(QString id) {
    co_return co_await _client->deletePlan(_token(), id);
}

QCoro::Task<BatchResult> BillingRepositoryImpl::activatePlanBatch(QStringList ids) {
    // The error texts for single items travel inside the result, so a task that completes normally
    // does not prove that every plan was changed. Callers need to look at the errors as well as
    // the count.
    co_return toDomain(co_await _client->activatePlanBatch(_token(), ids));
}

QCoro::Task<BatchResult> BillingRepositoryImpl::deActivatePlanBatch(QStringList ids) {
    co_return toDomain(co_await _client->deActivatePlanBatch(_token(), ids));
}

QCoro::Task<BatchResult> BillingRepositoryImpl::deletePlanBatch(QStringList ids) {
    co_return toDomain(co_await _client->deletePlanBatch(_token(), ids));
}

QCoro::Task<BillingSubscription> BillingRepositoryImpl::subscribeForWorkspace(QString planId, QString workspaceId) {
    co_return toDomain(co_await _client->subscribeForWorkspace(_token(), planId, workspaceId));
}

QCoro::Task<SubscriptionsList> BillingRepositoryImpl::listSubscriptions(QString workspaceId) {
    const ListSubscriptionsResponseDto dto = co_await _client->listSubscriptions(_token(), workspaceId);
    // The reply has no paging, so the entity wraps nothing but the list, in reply order.
    co_return SubscriptionsList{mapBillingList<BillingSubscription>(dto.subscriptions)};
}

QCoro::Task<QString> BillingRepositoryImpl::enableAutoRenew(QString workspaceId) {
    co_return co_await _client->enableAutoRenew(_token(), workspaceId);
}

QCoro::Task<QString> BillingRepositoryImpl::disableAutoRenew(QString workspaceId) {
    co_return co_await _client->disableAutoRenew(_token(), workspaceId);
}

QCoro::Task<WorkspaceBalance> BillingRepositoryImpl::getBalance(QString workspaceId) {
    co_return toDomain(co_await _client->getBalance(_token(), workspaceId));
}

QCoro::Task<BalanceTransaction> BillingRepositoryImpl::topUp(QString amount, QString workspaceId) {
    // The client's third argument has no counterpart in this interface, so an empty text fills the
    // slot. Leaving it out would move workspaceId into the wrong position.
    co_return toDomain(co_await _client->topUp(_token(), amount, QString(), workspaceId));
}

QCoro::Task<BalanceTransaction> BillingRepositoryImpl::topDown(QString amount, QString workspaceId) {
    // Same argument layout as topUp, with the amount passed on unchanged; no sign is added here to
    // mark the opposite direction.
    co_return toDomain(co_await _client->topDown(_token(), amount, QString(), workspaceId));
}

QCoro::Task<PaginatedTransactions> BillingRepositoryImpl::listTransactions(QString workspaceId) {
    const ListTransactionsResponseDto dto =
        co_await _client->listTransactions(_token(), kTransactionsLimit, 1, workspaceId);
    // The total is the number from the reply, not the length of the list: if the service reports
    // 120, the caller gets 120 beside at most the 50 items requested. Page and page count are
    // dropped.
    co_return PaginatedTransactions{mapBillingList<BalanceTransaction>(dto.transactions), dto.total};
}

QCoro::Task<YooKassaPaymentSession> BillingRepositoryImpl::createYooKassaPayment(
    QString amount, std::optional<QString> payerDisplayName, std::optional<QString> payerInn, QString payerType,
    QString workspaceId) {
    // Both payer details are optional and are forwarded unchecked against payerType; any rule that
    // links them has to be applied elsewhere.
    co_return toDomain(
        co_await _client->createYooKassaPayment(_token(), amount, payerDisplayName, payerInn, payerType, workspaceId));
}

QCoro::Task<YooKassaCheckResult> BillingRepositoryImpl::checkYooKassaPayment(QString paymentId, QString workspaceId) {
    // A single query without waiting or retrying, so a caller that wants to follow a payment has
    // to call again.
    co_return toDomain(co_await _client->checkYooKassaPayment(_token(), paymentId, workspaceId));
}
