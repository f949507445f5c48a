/*
 * Forwards the supply plan and substitution operations to ApiClient through call, which gets the
 * operation's name, the member to invoke and the arguments that follow the token. The first
 * parameter is left unnamed, so a token given by the caller goes no further than here. These are
 * plain functions without co_await: they return the task that call makes, and their by-value
 * parameters are gone by the time it is awaited, so call has to hold what the task still needs.
 */
#include "data/client/refreshing_api_client.h"

// WsSupplyPlansService: the workspace token while a workspace is connected,
// else the global one.

QCoro::Task<ListSupplyPlansPaginatedResponseDto> RefreshingApiClient::listSupplyPlansPaginated(QString, QString targetId, int limit, std::optional<int> page, std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder) {
    // For ("t", "s1", 50, 2, ...) the values sent on are "s1", 50, 2 and the rest; "t" is dropped.
    // An empty page stays empty, as no default is filled in here.
    return call(QStringLiteral("listSupplyPlansPaginated"), &ApiClient::listSupplyPlansPaginated, targetId, limit, page, search, sortBy, sortOrder);
}

QCoro::Task<QString> RefreshingApiClient::createSupplyPlan(QString, QString providerId, QString targetId, QString productId, QString plannedQty, std::optional<QString> note, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("createSupplyPlan"), &ApiClient::createSupplyPlan, providerId, targetId, productId, plannedQty, note, documentIds);
}

QCoro::Task<BatchResultDto> RefreshingApiClient::createSupplyPlanCSV(QString, QString providerId, QString targetId, QByteArray data, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("createSupplyPlanCSV"), &ApiClient::createSupplyPlanCSV, providerId, targetId, data, documentIds);
}

QCoro::Task<QString> RefreshingApiClient::updateSupplyPlan(QString, QString id, QString providerId, QString targetId, QString productId, QString plannedQty, std::optional<QString> note) {
    // Five QString values stand side by side, so a swapped pair still compiles and lands in the
    // wrong fields. Unlike creation, an update carries no document ids.
    return call(QStringLiteral("updateSupplyPlan"), &ApiClient::updateSupplyPlan, id, providerId, targetId, productId, plannedQty, note);
}

QCoro::Task<BatchResultDto> RefreshingApiClient::deleteSupplyPlanBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteSupplyPlanBatch"), &ApiClient::deleteSupplyPlanBatch, ids);
}

QCoro::Task<ListSubstitutionsPaginatedResponseDto> RefreshingApiClient::listSubstitutions(QString, QString planId, bool includeCancelled, int limit, std::optional<int> page, std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder, std::optional<QString> targetId) {
    // Keep includeCancelled ahead of limit: bool and int convert to each other, so (50, true)
    // would compile as true with a limit of 1.
    return call(QStringLiteral("listSubstitutions"), &ApiClient::listSubstitutions, planId, includeCancelled, limit, page, search, sortBy, sortOrder, targetId);
}

QCoro::Task<SubstitutionModel> RefreshingApiClient::createSubstitution(QString, QString planId, QString substituteProductId, QString qtyPlanned, QString qtySubstitute, std::optional<QString> reason, std::optional<QStringList> documentIds) {
    return call(QStringLiteral("createSubstitution"), &ApiClient::createSubstitution, planId, substituteProductId, qtyPlanned, qtySubstitute, reason, documentIds);
}

QCoro::Task<SubstitutionModel> RefreshingApiClient::cancelSubstitution(QString, QString id) {
    return call(QStringLiteral("cancelSubstitution"), &ApiClient::cancelSubstitution, id);
}
