/*
 * Declares the repository of global unit sets, which joins a shared API client with the source of
 * the global token.
 */
#pragma once

#include "domain/units/units_repository.h"

#include <memory>

class ApiClient;
class AuthTokenManager;

// The global unit sets over "authorizedClient" with the global token.
class UnitsRepositoryImpl : public UnitsRepository {
public:
    UnitsRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    // These coroutines take their parameters by value, so each task owns its copies and they stay
    // valid while it is suspended, even if the caller passed temporaries.
    QCoro::Task<PaginatedUnits> listUnits(int limit, int page, std::optional<QString> search,
                                          std::optional<QString> sortBy,
                                          std::optional<QString> sortOrder) override;
    QCoro::Task<QList<int>> listUnitIDs() override;
    QCoro::Task<QList<Unit>> getUnitBatch(QList<int> ids) override;
    QCoro::Task<Unit> createUnit(QString name, UnitData data) override;
    QCoro::Task<QString> createUnitsJSON(QByteArray data) override;
    QCoro::Task<QString> updateUnit(int id, QString name, UnitData data) override;
    QCoro::Task<QString> deleteUnit(int id) override;
    QCoro::Task<DeleteUnitBatchResult> deleteUnitBatch(QList<int> ids) override;

private:
    QString _token() const;

    // A running task holds no share of its own in the client, so keep the repository alive until
    // its tasks finish.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
