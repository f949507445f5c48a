/*
 * Declares the data-layer implementation of the supply-plan interface: listing, editing and CSV
 * import of plan positions, and listing, creating and cancelling their substitutions. Callers
 * await a QCoro::Task for each and receive domain types or a QString, not a DTO. By-value
 * arguments are copied into the coroutine, so the caller's own strings may go away while a request
 * is pending.
 */
#pragma once

#include "domain/supply_plans/ws_supply_plans_repository.h"

#include <memory>

// Only shared_ptrs to these types are stored, so their headers are needed in the .cpp file alone.
class ApiClient;
class AuthTokenManager;

// Supply plans over "authorizedClient", which sends the workspace token
// while connected.
class WsSupplyPlansRepositoryImpl : public WsSupplyPlansRepository {
public:
    WsSupplyPlansRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    // limit comes before page, and an int converts to std::optional<int>, so swapped arguments
    // compile: 50, 1 means limit 50 and page 1.
    QCoro::Task<PaginatedSupplyPlans> listSupplyPlansPaginated(QString targetId, int limit, std::optional<int> page,
                                                               std::optional<QString> search,
                                                               std::optional<QString> sortBy,
                                                               std::optional<QString> sortOrder) override;
    QCoro::Task<QString> createSupplyPlan(QString providerId, QString targetId, QString productId, QString plannedQty,
                                          std::optional<QString> note,
                                          std::optional<QStringList> documentIds) override;
    QCoro::Task<BatchResult> createSupplyPlanCSV(QString providerId, QString targetId, QByteArray data,
                                                 std::optional<QStringList> documentIds) override;
    QCoro::Task<QString> updateSupplyPlan(QString id, QString providerId, QString targetId, QString productId,
                                          QString plannedQty, std::optional<QString> note) override;
    QCoro::Task<BatchResult> deleteSupplyPlanBatch(QStringList ids) override;
    // targetId comes last here but first in listSupplyPlansPaginated().
    QCoro::Task<PaginatedSubstitutions> listSubstitutions(QString planId, bool includeCancelled, int limit,
                                                          std::optional<int> page, std::optional<QString> search,
                                                          std::optional<QString> sortBy,
                                                          std::optional<QString> sortOrder,
                                                          std::optional<QString> targetId) override;
    // qtyPlanned and qtySubstitute are neighbouring QStrings, so only their order tells them
    // apart.
    QCoro::Task<SupplyPlanSubstitution> createSubstitution(QString planId, QString substituteProductId,
                                                           QString qtyPlanned, QString qtySubstitute,
                                                           std::optional<QString> reason,
                                                           std::optional<QStringList> documentIds) override;
    QCoro::Task<SupplyPlanSubstitution> cancelSubstitution(QString id) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    // Shared, so the manager lives at least as long as this repository holds it.
    std::shared_ptr<AuthTokenManager> _tokens;
};
