/*
 * Adapts the plan, subscription, balance and payment operations to the token-handling helper call.
 * The first QString of each method is unnamed and never read, so whatever token a caller supplies
 * has no effect; the remaining arguments follow the label and the member pointer in their declared
 * order. Results and failures come back through the task that call returns, since no wrapper
 * awaits or catches anything itself.
 */
#include "data/client/refreshing_api_client.h"

// BillingService: every operation carries the global token.

QCoro::Task<ListPlansResponseDto> RefreshingApiClient::listPlans(QString, int limit, std::optional<int> page,
                                                                 std::optional<QString> search,
                                                                 std::optional<QString> sortBy,
                                                                 std::optional<QString> sortOrder,
                                                                 std::optional<QString> workspaceId) {
    // The limit is mandatory while page may be absent, and an absent value is passed on as nullopt
    // rather than replaced by a default. The last four arguments share the type
    // std::optional<QString>, so putting sortBy where search belongs would compile and only show
    // up in the results.
    return call(QStringLiteral("listPlans"), &ApiClient::listPlans, limit, page, search, sortBy, sortOrder,
                workspaceId);
}

QCoro::Task<BillingPlanModel> RefreshingApiClient::getPlan(QString, QString id) {
    return call(QStringLiteral("getPlan"), &ApiClient::getPlan, id);
}

QCoro::Task<QString> RefreshingApiClient::createPlan(QString, QString description, std::optional<int> maxMembers,
                                                     QString name, std::optional<int> periodDays, QString price) {
    // maxMembers and periodDays are optional, so "not given" stays distinct from 0 on the way
    // through. The price travels as text and is neither parsed nor range-checked at this point.
    return call(QStringLiteral("createPlan"), &ApiClient::createPlan, description, maxMembers, name, periodDays,
                price);
}

QCoro::Task<QString> RefreshingApiClient::updatePlan(QString, QString description, QString id,
                                                     std::optional<int> maxMembers, QString name,
                                                     std::optional<int> periodDays, QString price) {
    // The id sits second, between description and maxMembers, and not first as a reader may
    // expect. Since description is also a QString, a call such as updatePlan(token, "p1", "Basic",
    // ...) compiles but sends "p1" as the description and "Basic" as the id.
    return call(QStringLiteral("updatePlan"), &ApiClient::updatePlan, description, id, maxMembers, name, periodDays,
                price);
}

QCoro::Task<QString> RefreshingApiClient::activatePlan(QString, QString id) {
    return call(QStringLiteral("activatePlan"), &ApiClient::activatePlan, id);
}

QCoro::Task<QString> RefreshingApiClient::deActivatePlan(QString, QString id) {
    // Activating, deactivating and deleting a plan share one signature, so the compiler cannot
    // notice a member pointer copied from a neighbour. When adding a similar method, change the
    // label and the pointer together.
    return call(QStringLiteral("deActivatePlan"), &ApiClient::deActivatePlan, id);
}

QCoro::Task<QString> RefreshingApiClient::deletePlan(QString, QString id) {
    return call(QStringLiteral("deletePlan"), &ApiClient::deletePlan, id);
}

QCoro::Task<BatchResultDto> RefreshingApiClient::activatePlanBatch(QString, QStringList ids) {
    // An empty list is not short-circuited: it goes through call like any other, and duplicate ids
    // are not removed.
    return call(QStringLiteral("activatePlanBatch"), &ApiClient::activatePlanBatch, ids);
}

QCoro::Task<BatchResultDto> RefreshingApiClient::deActivatePlanBatch(QString, QStringList ids) {
    return call(QStringLiteral("deActivatePlanBatch"), &ApiClient::deActivatePlanBatch, ids);
}

QCoro::Task<BatchResultDto> RefreshingApiClient::deletePlanBatch(QString, QStringList ids) {
    return call(QStringLiteral("deletePlanBatch"), &ApiClient::deletePlanBatch, ids);
}

QCoro::Task<BillingSubscriptionModel> RefreshingApiClient::subscribeForWorkspace(QString, QString planId,
                                                                                 QString workspaceId) {
    // Plan first, workspace second; both are plain strings, so only the order tells them apart.
    return call(QStringLiteral("subscribeForWorkspace"), &ApiClient::subscribeForWorkspace, planId, workspaceId);
}

QCoro::Task<ListSubscriptionsResponseDto> RefreshingApiClient::listSubscriptions(QString, QString workspaceId) {
    return call(QStringLiteral("listSubscriptions"), &ApiClient::listSubscriptions, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::enableAutoRenew(QString, QString workspaceId) {
    return call(QStringLiteral("enableAutoRenew"), &ApiClient::enableAutoRenew, workspaceId);
}

QCoro::Task<QString> RefreshingApiClient::disableAutoRenew(QString, QString workspaceId) {
    return call(QStringLiteral("disableAutoRenew"), &ApiClient::disableAutoRenew, workspaceId);
}

QCoro::Task<WorkspaceBalanceModel> RefreshingApiClient::getBalance(QString, QString workspaceId) {
    return call(QStringLiteral("getBalance"), &ApiClient::getBalance, workspaceId);
}

QCoro::Task<BalanceTransactionModel> RefreshingApiClient::topUp(QString, QString amount, QString description,
                                                                QString workspaceId) {
    // The amount is a string, which avoids floating-point rounding on the way through, but its
    // format and sign are not examined here. topDown takes the same three strings and returns the
    // same model, so the member pointer alone separates the two operations.
    return call(QStringLiteral("topUp"), &ApiClient::topUp, amount, description, workspaceId);
}

QCoro::Task<BalanceTransactionModel> RefreshingApiClient::topDown(QString, QString amount, QString description,
                                                                  QString workspaceId) {
    return call(QStringLiteral("topDown"), &ApiClient::topDown, amount, description, workspaceId);
}

QCoro::Task<ListTransactionsResponseDto> RefreshingApiClient::listTransactions(QString, int limit, int page,
                                                                               QString workspaceId) {
    // Both paging values are plain ints with limit first: (20, 3) means limit 20 and page 3, and
    // the reverse order would compile as limit 3 and page 20.
    return call(QStringLiteral("listTransactions"), &ApiClient::listTransactions, limit, page, workspaceId);
}

QCoro::Task<YooKassaCreatePaymentResultModel>
RefreshingApiClient::createYooKassaPayment(QString, QString amount, std::optional<QString> payerDisplayName,
                                           std::optional<QString> payerInn, QString payerType, QString workspaceId) {
    // Only the payer's display name and INN may be absent; payerType is required, and no check
    // here ties its value to the presence of the other two. A plain QString converts to
    // std::optional<QString>, so callers that pass bare strings get no compile error for a wrong
    // order.
    return call(QStringLiteral("createYooKassaPayment"), &ApiClient::createYooKassaPayment, amount, payerDisplayName,
                payerInn, payerType, workspaceId);
}

QCoro::Task<YooKassaCheckPaymentResultModel> RefreshingApiClient::checkYooKassaPayment(QString, QString paymentId,
                                                                                       QString workspaceId) {
    return call(QStringLiteral("checkYooKassaPayment"), &ApiClient::checkYooKassaPayment, paymentId, workspaceId);
}
