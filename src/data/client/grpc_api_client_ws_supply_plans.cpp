/*
 * Each coroutine here fills a request, awaits it through MORLAN_SUPPLY_CALL and converts the
 * reply. The macro takes the RPC name once, for the label and the stub method alike, moves the
 * request away and reads the token from the enclosing coroutine, so a new method needs a local
 * named request and a parameter named token. Single writes return the reply's message,
 * substitution writes return the resulting model, and the batch calls return a count with errors,
 * which only the CSV upload checks for an authentication failure.
 */
#include "data/client/grpc_api_client_impl.h"

#include "ws_supply_plans.grpc.pb.h"

// WsSupplyPlansService: plan positions and their substitutions. The CSV
// upload, too, takes the ordinary 20 s deadline.

#define MORLAN_SUPPLY_CALL(Reply, Method, request)                                                              \
    co_await _callRpc<Reply>(QStringLiteral("WsSupplyPlansService." #Method), std::move(request),             \
                             [this, &token] { return _authOptions(token); },                                  \
                             MORLAN_GRPC_CALL(wsSupplyPlans, Method))

// The limit is required but the page is optional, and they arrive in that order, the reverse of
// the journal and product listings of the stock service.
QCoro::Task<ListSupplyPlansPaginatedResponseDto> GrpcApiClient::listSupplyPlansPaginated(
    QString token, QString targetId, int limit, std::optional<int> page, std::optional<QString> search,
    std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    morlan::ListSupplyPlansPaginatedRequest request;
    request.set_targetid(grpc_convert::text(targetId));
    request.set_limit(limit);
    // Pages count from 1 by default: no value asks for page 1, while a given 3 is sent as 3. A
    // given 0 is sent as 0, since only absence triggers the default.
    request.set_page(page.value_or(1));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    // The search field is set only when there is a value, whereas the sort fields above are set in
    // either case.
    if (search)
        request.set_search(grpc_convert::text(*search));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::ListSupplyPlansPaginatedResponse, ListPaginated, request);
    co_return ListSupplyPlansPaginatedResponseDto::fromProto(reply);
}

// The three ids share one type, so their order matters at the call site: provider, then target,
// then product. The planned quantity is sent as text, without a numeric check here.
QCoro::Task<QString> GrpcApiClient::createSupplyPlan(QString token, QString providerId, QString targetId,
                                                     QString productId, QString plannedQty,
                                                     std::optional<QString> note,
                                                     std::optional<QStringList> documentIds) {
    morlan::CreateSupplyPlanRequest request;
    request.set_providerid(grpc_convert::text(providerId));
    request.set_targetid(grpc_convert::text(targetId));
    request.set_productid(grpc_convert::text(productId));
    request.set_plannedqty(grpc_convert::text(plannedQty));
    if (note)
        request.set_note(grpc_convert::text(*note));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::MessageResponse, Create, request);
    co_return QString::fromStdString(reply.message());
}

// One provider and one target apply to the whole upload; the rows come from the raw bytes, which
// are not parsed or validated on this side.
QCoro::Task<BatchResultDto> GrpcApiClient::createSupplyPlanCSV(QString token, QString providerId, QString targetId,
                                                               QByteArray data,
                                                               std::optional<QStringList> documentIds) {
    morlan::CreateSupplyPlanCSVRequest request;
    request.set_providerid(grpc_convert::text(providerId));
    request.set_targetid(grpc_convert::text(targetId));
    // The explicit length keeps the contents intact whatever bytes they hold, and the signed Qt
    // size has to be cast for it.
    request.set_data(data.constData(), size_t(data.size()));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SupplyPlanBatchResponse, CreateCSV, request);
    const BatchResultDto result = BatchResultDto::fromProto(reply);
    // Has to run before the result is returned: if it throws, the coroutine ends here and the
    // exception reaches the awaiting caller in place of the result.
    _throwIfBatchAuthFailure(result.count, result.errors);
    co_return result;
}

// Ids and quantity are written on every update, so a caller that changes one value must pass the
// current ones for the rest. Only the note can be left out, and there is no parameter for
// documents.
QCoro::Task<QString> GrpcApiClient::updateSupplyPlan(QString token, QString id, QString providerId, QString targetId,
                                                     QString productId, QString plannedQty,
                                                     std::optional<QString> note) {
    morlan::UpdateSupplyPlanRequest request;
    request.set_id(grpc_convert::text(id));
    request.set_providerid(grpc_convert::text(providerId));
    request.set_targetid(grpc_convert::text(targetId));
    request.set_productid(grpc_convert::text(productId));
    request.set_plannedqty(grpc_convert::text(plannedQty));
    if (note)
        request.set_note(grpc_convert::text(*note));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::MessageResponse, Update, request);
    co_return QString::fromStdString(reply.message());
}

// Returned as it is: a deletion that did nothing is no authentication
// failure here.
QCoro::Task<BatchResultDto> GrpcApiClient::deleteSupplyPlanBatch(QString token, QStringList ids) {
    morlan::UUIDArrayRequest request;
    grpc_convert::addAll(request.mutable_ids(), ids);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SupplyPlanBatchResponse, DeleteBatch, request);
    co_return BatchResultDto::fromProto(reply);
}

// Can list across plans or within one. The plan is a plain string whose empty value means no
// filter, while the target is an optional.
QCoro::Task<ListSubstitutionsPaginatedResponseDto> GrpcApiClient::listSubstitutions(
    QString token, QString planId, bool includeCancelled, int limit, std::optional<int> page,
    std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder,
    std::optional<QString> targetId) {
    morlan::ListSubstitutionsPaginatedRequest request;
    // An empty plan id leaves the field unset, so the request names no plan instead of naming one
    // with an empty id.
    if (!planId.isEmpty())
        request.set_planid(grpc_convert::text(planId));
    request.set_includecancelled(includeCancelled);
    request.set_limit(limit);
    request.set_page(page.value_or(1));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    if (search)
        request.set_search(grpc_convert::text(*search));
    // Tests only for presence, unlike the plan filter above: a target of "" is still written, so a
    // caller that wants no target filter has to pass no value.
    if (targetId)
        request.set_targetid(grpc_convert::text(*targetId));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::ListSubstitutionsPaginatedResponse, ListSubstitutions, request);
    co_return ListSubstitutionsPaginatedResponseDto::fromProto(reply);
}

// Two quantities go out, one in terms of the planned product and one in terms of the substitute.
// Both are text and adjacent, so swapping them would compile.
QCoro::Task<SubstitutionModel> GrpcApiClient::createSubstitution(QString token, QString planId,
                                                                 QString substituteProductId, QString qtyPlanned,
                                                                 QString qtySubstitute, std::optional<QString> reason,
                                                                 std::optional<QStringList> documentIds) {
    morlan::CreateSubstitutionRequest request;
    request.set_planid(grpc_convert::text(planId));
    request.set_substituteproductid(grpc_convert::text(substituteProductId));
    request.set_qtyplanned(grpc_convert::text(qtyPlanned));
    request.set_qtysubstitute(grpc_convert::text(qtySubstitute));
    if (reason)
        request.set_reason(grpc_convert::text(*reason));
    if (documentIds)
        grpc_convert::addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SubstitutionResponse, CreateSubstitution, request);
    co_return SubstitutionModel::fromProto(reply.substitution());
}

// Returns the substitution from the reply, so the caller can update its copy without listing
// again.
QCoro::Task<SubstitutionModel> GrpcApiClient::cancelSubstitution(QString token, QString id) {
    morlan::CancelSubstitutionRequest request;
    request.set_id(grpc_convert::text(id));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SubstitutionResponse, CancelSubstitution, request);
    co_return SubstitutionModel::fromProto(reply.substitution());
}

#undef MORLAN_SUPPLY_CALL
