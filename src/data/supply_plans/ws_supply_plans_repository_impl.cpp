#include "data/supply_plans/ws_supply_plans_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/supply_plans/supply_plans_mappers.h"
#include "data/tokens/auth_token_manager.h"

// Both pointers are taken by value and moved, which saves a reference-count change.
WsSupplyPlansRepositoryImpl::WsSupplyPlansRepositoryImpl(std::shared_ptr<ApiClient> client,
                                                         std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens)) {}

// Dereferences _tokens, so the manager passed to the constructor must not be null. The token is
// asked for at each call and not kept here.
QString WsSupplyPlansRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<PaginatedSupplyPlans> WsSupplyPlansRepositoryImpl::listSupplyPlansPaginated(
    QString targetId, int limit, std::optional<int> page, std::optional<QString> search,
    std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    // The DTO needs a name: before C++23, a range-for directly over the awaited temporary's plans
    // would loop over a destroyed list.
    const ListSupplyPlansPaginatedResponseDto dto =
        co_await _client->listSupplyPlansPaginated(_token(), targetId, limit, page, search, sortBy, sortOrder);
    // The page is converted by hand since supply_plans_mappers.h has no overload for this DTO.
    PaginatedSupplyPlans out;
    out.items.reserve(dto.plans.size());
    for (const SupplyPlanFullModel &p : dto.plans)
        out.items.append(toDomain(p));
    out.total = int(dto.total);
    co_return out;
}

QCoro::Task<QString> WsSupplyPlansRepositoryImpl::createSupplyPlan(QString providerId, QString targetId,
                                                                   QString productId, QString plannedQty,
                                                                   std::optional<QString> note,
                                                                   std::optional<QStringList> documentIds) {
    co_return co_await _client->createSupplyPlan(_token(), providerId, targetId, productId, plannedQty, note,
                                                 documentIds);
}

// The CSV bytes go to the client unparsed, and its reply becomes a BatchResult.
QCoro::Task<BatchResult> WsSupplyPlansRepositoryImpl::createSupplyPlanCSV(QString providerId, QString targetId,
                                                                          QByteArray data,
                                                                          std::optional<QStringList> documentIds) {
    co_return toDomain(co_await _client->createSupplyPlanCSV(_token(), providerId, targetId, data, documentIds));
}

// note is passed on even when it is std::nullopt; unlike createSupplyPlan(), this call takes no
// document ids.
QCoro::Task<QString> WsSupplyPlansRepositoryImpl::updateSupplyPlan(QString id, QString providerId, QString targetId,
                                                                   QString productId, QString plannedQty,
                                                                   std::optional<QString> note) {
    co_return co_await _client->updateSupplyPlan(_token(), id, providerId, targetId, productId, plannedQty, note);
}

QCoro::Task<BatchResult> WsSupplyPlansRepositoryImpl::deleteSupplyPlanBatch(QStringList ids) {
    co_return toDomain(co_await _client->deleteSupplyPlanBatch(_token(), ids));
}

QCoro::Task<PaginatedSubstitutions> WsSupplyPlansRepositoryImpl::listSubstitutions(
    QString planId, bool includeCancelled, int limit, std::optional<int> page, std::optional<QString> search,
    std::optional<QString> sortBy, std::optional<QString> sortOrder, std::optional<QString> targetId) {
    co_return toDomain(co_await _client->listSubstitutions(_token(), planId, includeCancelled, limit, page, search,
                                                           sortBy, sortOrder, targetId));
}

// The two quantities are separate texts: 2 planned and 3 substitute travel as "2" and "3", with no
// arithmetic here.
QCoro::Task<SupplyPlanSubstitution> WsSupplyPlansRepositoryImpl::createSubstitution(
    QString planId, QString substituteProductId, QString qtyPlanned, QString qtySubstitute,
    std::optional<QString> reason, std::optional<QStringList> documentIds) {
    co_return toDomain(co_await _client->createSubstitution(_token(), planId, substituteProductId, qtyPlanned,
                                                            qtySubstitute, reason, documentIds));
}

QCoro::Task<SupplyPlanSubstitution> WsSupplyPlansRepositoryImpl::cancelSubstitution(QString id) {
    co_return toDomain(co_await _client->cancelSubstitution(_token(), id));
}
