/*
 * Gives callers the repository's unit set operations without its sorting arguments. Calls go
 * straight to the shared repository and nothing is cached here, so lists read earlier do not
 * reflect later changes.
 */
#pragma once

#include "domain/units/ws_units_repository.h"

#include <memory>

// The unit sets of the connected workspace.
class WsUnitsUseCases {
public:
    // The repository must not be null, since every call dereferences it.
    explicit WsUnitsUseCases(std::shared_ptr<WsUnitsRepository> repository);

    QCoro::Task<PaginatedWsUnits> listWsUnits(int limit, int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<QList<int>> listWsUnitIDs();
    QCoro::Task<QList<WsUnit>> getWsUnitBatch(QList<int> ids);
    QCoro::Task<QString> createWsUnit(QString name, UnitData data);
    QCoro::Task<QString> createWsUnitJSON(QByteArray data);
    QCoro::Task<QString> updateWsUnit(int id, QString name, UnitData data);
    QCoro::Task<QString> deleteWsUnit(int id);
    QCoro::Task<DeleteWsUnitBatchResult> deleteWsUnitBatch(QList<int> ids);

private:
    std::shared_ptr<WsUnitsRepository> _repository;
};
