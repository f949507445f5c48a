/*
 * Passes calls for workspace unit sets to the shared repository without awaiting them. The task,
 * with its result or exception, belongs to the caller from the moment the call returns.
 */
#include "domain/units/ws_units_use_cases.h"

// Plain forwards: the repository's task is handed on as it is.

WsUnitsUseCases::WsUnitsUseCases(std::shared_ptr<WsUnitsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedWsUnits> WsUnitsUseCases::listWsUnits(int limit, int page, std::optional<QString> search)
{
    // Sorting is not offered to callers: sortBy and sortOrder take the std::nullopt defaults
    // declared in WsUnitsRepository.
    return _repository->listWsUnits(limit, page, search);
}

QCoro::Task<QList<int>> WsUnitsUseCases::listWsUnitIDs() { return _repository->listWsUnitIDs(); }

QCoro::Task<QList<WsUnit>> WsUnitsUseCases::getWsUnitBatch(QList<int> ids) { return _repository->getWsUnitBatch(ids); }

QCoro::Task<QString> WsUnitsUseCases::createWsUnit(QString name, UnitData data)
{
    return _repository->createWsUnit(name, data);
}

// The JSON bytes go on unparsed, so this layer does not reject malformed input.
QCoro::Task<QString> WsUnitsUseCases::createWsUnitJSON(QByteArray data) { return _repository->createWsUnitJSON(data); }

QCoro::Task<QString> WsUnitsUseCases::updateWsUnit(int id, QString name, UnitData data)
{
    return _repository->updateWsUnit(id, name, data);
}

QCoro::Task<QString> WsUnitsUseCases::deleteWsUnit(int id) { return _repository->deleteWsUnit(id); }

QCoro::Task<DeleteWsUnitBatchResult> WsUnitsUseCases::deleteWsUnitBatch(QList<int> ids)
{
    return _repository->deleteWsUnitBatch(ids);
}
