/*
 * Declares the repository of workspace unit sets. It is the counterpart of UnitsRepositoryImpl,
 * but takes its token from a WsTokenManager.
 */
#pragma once

#include "domain/units/ws_units_repository.h"

#include <memory>

class ApiClient;
class WsTokenManager;

// The connected workspace's unit sets over "authorizedClient". A workspace
// pair must be held; the client chooses the token it sends.
class WsUnitsRepositoryImpl : public WsUnitsRepository {
public:
    WsUnitsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<WsTokenManager> tokens);

    // Parameters are by value so that a suspended task still owns them after the caller's
    // arguments are gone.
    QCoro::Task<PaginatedWsUnits> listWsUnits(int limit, int page, std::optional<QString> search,
                                              std::optional<QString> sortBy,
                                              std::optional<QString> sortOrder) override;
    QCoro::Task<QList<int>> listWsUnitIDs() override;
    QCoro::Task<QList<WsUnit>> getWsUnitBatch(QList<int> ids) override;
    QCoro::Task<QString> createWsUnit(QString name, UnitData data) override;
    QCoro::Task<QString> createWsUnitJSON(QByteArray data) override;
    QCoro::Task<QString> updateWsUnit(int id, QString name, UnitData data) override;
    QCoro::Task<QString> deleteWsUnit(int id) override;
    QCoro::Task<DeleteWsUnitBatchResult> deleteWsUnitBatch(QList<int> ids) override;

private:
    QString _token() const;

    std::shared_ptr<ApiClient> _client;
    // Shared ownership covers the WsTokenManager alone; the AuthTokenManager it refers to must be
    // kept alive elsewhere.
    std::shared_ptr<WsTokenManager> _tokens;
};
