/*
 * Runs the plan, subscription, auto-renewal, balance and YooKassa payment calls of the client
 * against BillingService. Each operation fills a protobuf request from its Qt arguments, awaits
 * _callRpc with the stub method picked by MORLAN_GRPC_CALL, and converts the reply to a model, a
 * transfer object or the plain message text. The operations share the billing stub of the
 * connection and keep no results between calls, so a caller that changes something and wants the
 * new state has to ask for it with one of the reading operations. No order of calls is enforced
 * here.
 */
#include "data/client/grpc_api_client_impl.h"
#include "data/client/grpc_api_client_common_forms.h"

#include "billing.grpc.pb.h"

// BillingService: every operation carries the token it is given. Amounts
// go out and come back as the texts they are.

QCoro::Task<ListPlansResponseDto> GrpcApiClient::listPlans(QString token, int limit, std::optional<int> page,
                                                           std::optional<QString> search,
                                                           std::optional<QString> sortBy,
                                                           std::optional<QString> sortOrder,
                                                           std::optional<QString> workspaceId) {
    morlan::ListPlansRequest request;
    // An absent page becomes 1, so a caller that does not page gets page 1 with `limit` entries
    // asked for; a given page, 0 included, goes out unchanged.
    request.set_page(page.value_or(1));
    request.set_limit(limit);
    // An absent sort field, order, search or workspace goes out as "", so here "no filter" and
    // "empty filter" make the same request.
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    request.set_search(grpc_convert::text(search));
    request.set_workspaceid(grpc_convert::text(workspaceId));
    // The lambda may refer to `token` because the parameter lives in this coroutine's frame until
    // the call has finished. Capturing the QString by value would not compile: _callRpc asserts
    // that the options lambda is trivially destructible.
    const auto reply = co_await _callRpc<morlan::ListPlansResponse>(
        QStringLiteral("BillingService.ListPlans"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(billing, ListPlans));
    co_return ListPlansResponseDto::fromProto(reply);
}

QCoro::Task<BillingPlanModel> GrpcApiClient::getPlan(QString token, QString id) {
    morlan::GetPlanRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::PlanResponse>(
        QStringLiteral("BillingService.GetPlan"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(billing, GetPlan));
    // The plan is nested in the reply. If the field is not set, protobuf hands out a default
    // instance, so the caller gets a model built from default values rather than a null access.
    co_return BillingPlanModel::fromProto(reply.plan());
}

QCoro::Task<QString> GrpcApiClient::createPlan(QString token, QString description, std::optional<int> maxMembers,
                                               QString name, std::optional<int> periodDays, QString price) {
    // The parameters after the token run alphabetically, not in the order of the request:
    // description comes before name, with maxMembers between them. Both are QString, so the
    // compiler cannot catch a swap at the call site.
    morlan::CreatePlanRequest request;
    request.set_name(name.toStdString());
    request.set_description(description.toStdString());
    request.set_price(price.toStdString());
    // The test is on the optional, not on the number: std::nullopt leaves the field untouched,
    // while a given 0 is still set. The member limit below works the same way.
    if (periodDays)
        request.set_perioddays(*periodDays);
    if (maxMembers)
        request.set_maxmembers(*maxMembers);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.CreatePlan"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, CreatePlan));
    // Only the message text comes back, not the new plan or its id as a value of its own.
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::updatePlan(QString token, QString description, QString id,
                                               std::optional<int> maxMembers, QString name,
                                               std::optional<int> periodDays, QString price) {
    morlan::UpdatePlanRequest request;
    // The id picks the plan; name, description and price are set on each call, even when empty.
    // Only the period and the member limit can be left out of the request, so a caller changing
    // one text still passes the others.
    request.set_id(id.toStdString());
    request.set_name(name.toStdString());
    request.set_description(description.toStdString());
    request.set_price(price.toStdString());
    if (periodDays)
        request.set_perioddays(*periodDays);
    if (maxMembers)
        request.set_maxmembers(*maxMembers);
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.UpdatePlan"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, UpdatePlan));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::activatePlan(QString token, QString id) {
    morlan::ActivatePlanRequest request;
    request.set_id(id.toStdString());
    // The RPC is named twice: as a text label and as the macro's method. The compiler checks only
    // the macro's method against the stub, so a copied operation needs both changed, or it would
    // run under another call's label.
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.ActivatePlan"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, ActivatePlan));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::deActivatePlan(QString token, QString id) {
    morlan::DeActivatePlanRequest request;
    request.set_id(id.toStdString());
    // Deactivation has its own request type and RPC rather than a flag on the activation, so the
    // two operations share no request code.
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.DeActivatePlan"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, DeActivatePlan));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::deletePlan(QString token, QString id) {
    morlan::DeletePlanRequest request;
    request.set_id(id.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.DeletePlan"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, DeletePlan));
    co_return grpc_convert::messageOf(reply);
}

// The plan batches report failures in their error list only; they are
// returned as they are, without the batch check.
QCoro::Task<BatchResultDto> GrpcApiClient::activatePlanBatch(QString token, QStringList ids) {
    // The ids go out in the given order with duplicates kept, and an empty list still makes a
    // call, with no ids in it. A caller that wants neither has to filter beforehand.
    const auto reply = co_await _callRpc<morlan::BatchResponse>(
        QStringLiteral("BillingService.ActivatePlanBatch"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, ActivatePlanBatch));
    // Returning normally does not mean that each plan was activated: with three ids and one
    // refused, the refusal is found only in the returned result, so the caller has to look there.
    co_return BatchResultDto::fromProto(reply);
}

QCoro::Task<BatchResultDto> GrpcApiClient::deActivatePlanBatch(QString token, QStringList ids) {
    const auto reply = co_await _callRpc<morlan::BatchResponse>(
        QStringLiteral("BillingService.DeActivatePlanBatch"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, DeActivatePlanBatch));
    // As with the activation batch, the result has to be inspected for ids that failed.
    co_return BatchResultDto::fromProto(reply);
}

QCoro::Task<BatchResultDto> GrpcApiClient::deletePlanBatch(QString token, QStringList ids) {
    const auto reply = co_await _callRpc<morlan::BatchResponse>(
        QStringLiteral("BillingService.DeletePlanBatch"), grpc_convert::idsRequest(ids),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, DeletePlanBatch));
    // Failed deletions are also told only through the result, so a list shown to the user should
    // not drop all the ids merely because the call returned.
    co_return BatchResultDto::fromProto(reply);
}

QCoro::Task<BillingSubscriptionModel> GrpcApiClient::subscribeForWorkspace(QString token, QString planId,
                                                                           QString workspaceId) {
    morlan::SubscribeRequest request;
    // planId comes before workspaceId in the signature but after it here; both are QString, so
    // swapped arguments would compile and send each id in the other's field.
    request.set_workspaceid(workspaceId.toStdString());
    request.set_planid(planId.toStdString());
    const auto reply = co_await _callRpc<morlan::SubscriptionResponse>(
        QStringLiteral("BillingService.Subscribe"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(billing, Subscribe));
    co_return BillingSubscriptionModel::fromProto(reply.subscription());
}

QCoro::Task<ListSubscriptionsResponseDto> GrpcApiClient::listSubscriptions(QString token, QString workspaceId) {
    // The request carries no page or limit, unlike listTransactions; whatever the service returns
    // for the workspace is converted in one go.
    morlan::ListSubscriptionsRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::ListSubscriptionsResponse>(
        QStringLiteral("BillingService.ListSubscriptions"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, ListSubscriptions));
    co_return ListSubscriptionsResponseDto::fromProto(reply);
}

QCoro::Task<QString> GrpcApiClient::enableAutoRenew(QString token, QString workspaceId) {
    // Enabling and disabling share this request type, which holds just the workspace here. The
    // direction lies entirely in the RPC that is called.
    morlan::AutoRenewRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.EnableAutoRenew"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, EnableAutoRenew));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<QString> GrpcApiClient::disableAutoRenew(QString token, QString workspaceId) {
    morlan::AutoRenewRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    // The method named in the macro is what makes this the opposite of enableAutoRenew; the
    // request is filled identically.
    const auto reply = co_await _callRpc<morlan::MessageResponse>(
        QStringLiteral("BillingService.DisableAutoRenew"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, DisableAutoRenew));
    co_return grpc_convert::messageOf(reply);
}

QCoro::Task<WorkspaceBalanceModel> GrpcApiClient::getBalance(QString token, QString workspaceId) {
    morlan::GetBalanceRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    const auto reply = co_await _callRpc<morlan::WorkspaceBalanceResponse>(
        QStringLiteral("BillingService.GetBalance"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, GetBalance));
    // An unset balance field reads as protobuf's default instance, so the model is then built from
    // defaults and no error is raised at this point.
    co_return WorkspaceBalanceModel::fromProto(reply.balance());
}

QCoro::Task<BalanceTransactionModel> GrpcApiClient::topUp(QString token, QString amount, QString description,
                                                          QString workspaceId) {
    morlan::TopUpRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    // The amount is never parsed, so no digit is lost to floating point: "100.50" goes out as
    // "100.50", and "100,50" would keep its comma. Checking the format is left to the caller and
    // the service.
    request.set_amount(amount.toStdString());
    request.set_description(description.toStdString());
    const auto reply = co_await _callRpc<morlan::BalanceTransactionResponse>(
        QStringLiteral("BillingService.TopUp"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(billing, TopUp));
    co_return BalanceTransactionModel::fromProto(reply.transaction());
}

QCoro::Task<BalanceTransactionModel> GrpcApiClient::topDown(QString token, QString amount, QString description,
                                                            QString workspaceId) {
    morlan::TopDownRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    // No minus sign is added: the RPC, not the sign of the amount, tells a top-down from a top-up,
    // and the text goes out just as topUp would send it.
    request.set_amount(amount.toStdString());
    request.set_description(description.toStdString());
    const auto reply = co_await _callRpc<morlan::BalanceTransactionResponse>(
        QStringLiteral("BillingService.TopDown"), std::move(request), [this, &token] { return _authOptions(token); },
        MORLAN_GRPC_CALL(billing, TopDown));
    co_return BalanceTransactionModel::fromProto(reply.transaction());
}

QCoro::Task<ListTransactionsResponseDto> GrpcApiClient::listTransactions(QString token, int limit, int page,
                                                                         QString workspaceId) {
    morlan::ListTransactionsRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    // Page and limit are both required and sent unchanged; there is no fallback to page 1 as in
    // listPlans, so a 0 passed in goes out as 0.
    request.set_page(page);
    request.set_limit(limit);
    const auto reply = co_await _callRpc<morlan::ListTransactionsResponse>(
        QStringLiteral("BillingService.ListTransactions"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, ListTransactions));
    co_return ListTransactionsResponseDto::fromProto(reply);
}

QCoro::Task<YooKassaCreatePaymentResultModel>
GrpcApiClient::createYooKassaPayment(QString token, QString amount, std::optional<QString> payerDisplayName,
                                     std::optional<QString> payerInn, QString payerType, QString workspaceId) {
    morlan::CreateYooKassaPaymentRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_amount(amount.toStdString());
    // An empty payer type leaves the field unset instead of sending "". The payer type does not
    // influence which of the two payer details below are sent.
    if (!payerType.isEmpty())
        request.set_payertype(payerType.toStdString());
    // Presence is tested before the text, since an empty optional must not be dereferenced.
    // std::nullopt and "" both leave the field unset, unlike grpc_convert::text, with which the
    // field would be set to "".
    if (payerDisplayName && !payerDisplayName->isEmpty())
        request.set_payerdisplayname(payerDisplayName->toStdString());
    if (payerInn && !payerInn->isEmpty())
        request.set_payerinn(payerInn->toStdString());
    const auto reply = co_await _callRpc<morlan::CreateYooKassaPaymentResponse>(
        QStringLiteral("BillingService.CreateYooKassaPayment"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, CreateYooKassaPayment));
    // The result is built from the whole reply, not from a nested message as in topUp.
    co_return YooKassaCreatePaymentResultModel::fromProto(reply);
}

QCoro::Task<YooKassaCheckPaymentResultModel> GrpcApiClient::checkYooKassaPayment(QString token, QString paymentId,
                                                                                 QString workspaceId) {
    morlan::CheckYooKassaPaymentRequest request;
    request.set_workspaceid(workspaceId.toStdString());
    request.set_paymentid(paymentId.toStdString());
    // One call asks for the payment's state once; there is no waiting or repeating here, so a
    // caller following a payment has to call again with the same payment and workspace ids.
    const auto reply = co_await _callRpc<morlan::CheckYooKassaPaymentResponse>(
        QStringLiteral("BillingService.CheckYooKassaPayment"), std::move(request),
        [this, &token] { return _authOptions(token); }, MORLAN_GRPC_CALL(billing, CheckYooKassaPayment));
    co_return YooKassaCheckPaymentResultModel::fromProto(reply);
}
