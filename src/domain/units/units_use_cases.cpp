/*
 * Passes calls for global unit sets to the shared repository without awaiting them, so no code
 * here runs after a call has returned, and errors reach whoever awaits the task.
 */
#include "domain/units/units_use_cases.h"

// Plain forwards: the repository's task is handed on as it is.

UnitsUseCases::UnitsUseCases(std::shared_ptr<UnitsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedUnits> UnitsUseCases::listUnits(int limit, int page, std::optional<QString> search)
{
    // sortBy and sortOrder are left to the defaults declared in UnitsRepository, both
    // std::nullopt. Default arguments follow the pointer's static type, so those of an overriding
    // class would not apply.
    return _repository->listUnits(limit, page, search);
}

QCoro::Task<QList<int>> UnitsUseCases::listUnitIDs() { return _repository->listUnitIDs(); }

QCoro::Task<QList<Unit>> UnitsUseCases::getUnitBatch(QList<int> ids) { return _repository->getUnitBatch(ids); }

QCoro::Task<Unit> UnitsUseCases::createUnit(QString name, UnitData data)
{
    return _repository->createUnit(name, data);
}

QCoro::Task<QString> UnitsUseCases::createUnitsJSON(QByteArray data) { return _repository->createUnitsJSON(data); }

QCoro::Task<QString> UnitsUseCases::updateUnit(int id, QString name, UnitData data)
{
    // data.precision goes on as given, with no range check at this point.
    return _repository->updateUnit(id, name, data);
}

QCoro::Task<QString> UnitsUseCases::deleteUnit(int id) { return _repository->deleteUnit(id); }

QCoro::Task<DeleteUnitBatchResult> UnitsUseCases::deleteUnitBatch(QList<int> ids)
{
    return _repository->deleteUnitBatch(ids);
}
