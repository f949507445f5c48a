/*
 * Forwards the list's operations to the workspace use cases and converts their replies to the
 * shared list types. No state is kept and no exception is caught, so a failed call reaches whoever
 * awaits it.
 */
#include "screens/ws_directory/ws_unit_sets.h"

#include "app/list/list_bulk_result.h"
#include "domain/units/ws_units_use_cases.h"
#include "screens/ws_directory/ws_write_rights.h"

QCoro::Task<ListFetch<WsUnit>> WsUnitSets::list(std::shared_ptr<WsUnitsUseCases> cases, int limit, int page,
                                                std::optional<QString> search)
{
    // The service's reply is turned into the shared page form here, so the list need not know
    // PaginatedWsUnits.
    const PaginatedWsUnits reply = co_await cases->listWsUnits(limit, page, std::move(search));
    co_return listFetchOf(reply);
}

QCoro::Task<QList<int>> WsUnitSets::listIds(std::shared_ptr<WsUnitsUseCases> cases)
{
    co_return co_await cases->listWsUnitIDs();
}

QCoro::Task<QList<WsUnit>> WsUnitSets::getBatch(std::shared_ptr<WsUnitsUseCases> cases, QList<int> ids)
{
    co_return co_await cases->getWsUnitBatch(std::move(ids));
}

QCoro::Task<void> WsUnitSets::create(std::shared_ptr<WsUnitsUseCases> cases, QString name, UnitData data)
{
    co_await cases->createWsUnit(std::move(name), std::move(data));
}

QCoro::Task<void> WsUnitSets::importJson(std::shared_ptr<WsUnitsUseCases> cases, QByteArray bytes)
{
    co_await cases->createWsUnitJSON(std::move(bytes));
}

QCoro::Task<void> WsUnitSets::update(std::shared_ptr<WsUnitsUseCases> cases, int id, QString name, UnitData data)
{
    co_await cases->updateWsUnit(id, std::move(name), std::move(data));
}

QCoro::Task<void> WsUnitSets::remove(std::shared_ptr<WsUnitsUseCases> cases, int id)
{
    co_await cases->deleteWsUnit(id);
}

QCoro::Task<ListBulkResult> WsUnitSets::removeBatch(std::shared_ptr<WsUnitsUseCases> cases, QList<int> ids)
{
    // The ids are copied, not moved, because the result below is built from them as well.
    const DeleteWsUnitBatchResult result = co_await cases->deleteWsUnitBatch(ids);
    co_return listDeleteResult(result.deleted, result.errors, ids);
}

ListRights WsUnitSets::rights()
{
    return WsWriteRights::rights();
}

Unit WsUnitSets::toUnit(const WsUnit& unit)
{
    // The values are matched by position, so their order must follow the fields of Unit. The
    // workspace id and source id are not carried over.
    return Unit{unit.id, unit.name, unit.units, unit.createdAt, unit.updatedAt};
}
