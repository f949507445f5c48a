#include "data/client/grpc_api_client_impl.h"

#include "ws_supply_plans.grpc.pb.h"

// WsSupplyPlansService: plan positions and their substitutions. The CSV
// upload, too, takes the ordinary 20 s deadline.

namespace {

std::string s(const QString &text) { return text.toStdString(); }

template <typename Repeated>
void addAll(Repeated *target, const QStringList &items) {
    for (const QString &item : items)
        target->Add(item.toStdString());
}

} // namespace

#define MORLAN_SUPPLY_CALL(Reply, Method, request)                                                              \
    co_await _callRpc<Reply>(QStringLiteral("WsSupplyPlansService." #Method), std::move(request),             \
                             [this, &token] { return _authOptions(token); },                                  \
                             MORLAN_GRPC_CALL(wsSupplyPlans, Method))

QCoro::Task<ListSupplyPlansPaginatedResponseDto> GrpcApiClient::listSupplyPlansPaginated(
    QString token, QString targetId, int limit, std::optional<int> page, std::optional<QString> search,
    std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    morlan::ListSupplyPlansPaginatedRequest request;
    request.set_targetid(s(targetId));
    request.set_limit(limit);
    request.set_page(page.value_or(1));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    if (search)
        request.set_search(s(*search));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::ListSupplyPlansPaginatedResponse, ListPaginated, request);
    co_return ListSupplyPlansPaginatedResponseDto::fromProto(reply);
}

QCoro::Task<QString> GrpcApiClient::createSupplyPlan(QString token, QString providerId, QString targetId,
                                                     QString productId, QString plannedQty,
                                                     std::optional<QString> note,
                                                     std::optional<QStringList> documentIds) {
    morlan::CreateSupplyPlanRequest request;
    request.set_providerid(s(providerId));
    request.set_targetid(s(targetId));
    request.set_productid(s(productId));
    request.set_plannedqty(s(plannedQty));
    if (note)
        request.set_note(s(*note));
    if (documentIds)
        addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::MessageResponse, Create, request);
    co_return QString::fromStdString(reply.message());
}

QCoro::Task<BatchResultDto> GrpcApiClient::createSupplyPlanCSV(QString token, QString providerId, QString targetId,
                                                               QByteArray data,
                                                               std::optional<QStringList> documentIds) {
    morlan::CreateSupplyPlanCSVRequest request;
    request.set_providerid(s(providerId));
    request.set_targetid(s(targetId));
    request.set_data(data.constData(), size_t(data.size()));
    if (documentIds)
        addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SupplyPlanBatchResponse, CreateCSV, request);
    const BatchResultDto result = BatchResultDto::fromProto(reply);
    _throwIfBatchAuthFailure(result.count, result.errors);
    co_return result;
}

QCoro::Task<QString> GrpcApiClient::updateSupplyPlan(QString token, QString id, QString providerId, QString targetId,
                                                     QString productId, QString plannedQty,
                                                     std::optional<QString> note) {
    morlan::UpdateSupplyPlanRequest request;
    request.set_id(s(id));
    request.set_providerid(s(providerId));
    request.set_targetid(s(targetId));
    request.set_productid(s(productId));
    request.set_plannedqty(s(plannedQty));
    if (note)
        request.set_note(s(*note));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::MessageResponse, Update, request);
    co_return QString::fromStdString(reply.message());
}

// Returned as it is: a deletion that did nothing is no authentication
// failure here.
QCoro::Task<BatchResultDto> GrpcApiClient::deleteSupplyPlanBatch(QString token, QStringList ids) {
    morlan::UUIDArrayRequest request;
    addAll(request.mutable_ids(), ids);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SupplyPlanBatchResponse, DeleteBatch, request);
    co_return BatchResultDto::fromProto(reply);
}

QCoro::Task<ListSubstitutionsPaginatedResponseDto> GrpcApiClient::listSubstitutions(
    QString token, QString planId, bool includeCancelled, int limit, std::optional<int> page,
    std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder,
    std::optional<QString> targetId) {
    morlan::ListSubstitutionsPaginatedRequest request;
    if (!planId.isEmpty())
        request.set_planid(s(planId));
    request.set_includecancelled(includeCancelled);
    request.set_limit(limit);
    request.set_page(page.value_or(1));
    request.set_sortby(grpc_convert::text(sortBy));
    request.set_sortorder(grpc_convert::text(sortOrder));
    if (search)
        request.set_search(s(*search));
    if (targetId)
        request.set_targetid(s(*targetId));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::ListSubstitutionsPaginatedResponse, ListSubstitutions, request);
    co_return ListSubstitutionsPaginatedResponseDto::fromProto(reply);
}

QCoro::Task<SubstitutionModel> GrpcApiClient::createSubstitution(QString token, QString planId,
                                                                 QString substituteProductId, QString qtyPlanned,
                                                                 QString qtySubstitute, std::optional<QString> reason,
                                                                 std::optional<QStringList> documentIds) {
    morlan::CreateSubstitutionRequest request;
    request.set_planid(s(planId));
    request.set_substituteproductid(s(substituteProductId));
    request.set_qtyplanned(s(qtyPlanned));
    request.set_qtysubstitute(s(qtySubstitute));
    if (reason)
        request.set_reason(s(*reason));
    if (documentIds)
        addAll(request.mutable_documentids(), *documentIds);
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SubstitutionResponse, CreateSubstitution, request);
    co_return SubstitutionModel::fromProto(reply.substitution());
}

QCoro::Task<SubstitutionModel> GrpcApiClient::cancelSubstitution(QString token, QString id) {
    morlan::CancelSubstitutionRequest request;
    request.set_id(s(id));
    const auto reply = MORLAN_SUPPLY_CALL(morlan::SubstitutionResponse, CancelSubstitution, request);
    co_return SubstitutionModel::fromProto(reply.substitution());
}
