#pragma once

#include "domain/units/units_repository.h"

#include <memory>

// The global directory of unit sets: list, read, create (also from a JSON
// file), change and delete.
class UnitsUseCases {
public:
    explicit UnitsUseCases(std::shared_ptr<UnitsRepository> repository);

    QCoro::Task<PaginatedUnits> listUnits(int limit, int page, std::optional<QString> search = std::nullopt);
    QCoro::Task<QList<int>> listUnitIDs();
    QCoro::Task<QList<Unit>> getUnitBatch(QList<int> ids);
    QCoro::Task<Unit> createUnit(QString name, UnitData data);
    QCoro::Task<QString> createUnitsJSON(QByteArray data);
    QCoro::Task<QString> updateUnit(int id, QString name, UnitData data);
    QCoro::Task<QString> deleteUnit(int id);
    QCoro::Task<DeleteUnitBatchResult> deleteUnitBatch(QList<int> ids);

private:
    std::shared_ptr<UnitsRepository> _repository;
};
