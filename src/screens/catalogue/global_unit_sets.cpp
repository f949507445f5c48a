#include "screens/catalogue/global_unit_sets.h"

#include "app/list/list_bulk_result.h"
#include "domain/units/units_use_cases.h"

QCoro::Task<ListFetch<Unit>> GlobalUnitSets::list(std::shared_ptr<UnitsUseCases> cases, int limit, int page,
                                                  std::optional<QString> search)
{
    const PaginatedUnits reply = co_await cases->listUnits(limit, page, std::move(search));
    co_return listFetchOf(reply);
}

QCoro::Task<QList<int>> GlobalUnitSets::listIds(std::shared_ptr<UnitsUseCases> cases)
{
    co_return co_await cases->listUnitIDs();
}

QCoro::Task<QList<Unit>> GlobalUnitSets::getBatch(std::shared_ptr<UnitsUseCases> cases, QList<int> ids)
{
    co_return co_await cases->getUnitBatch(std::move(ids));
}

QCoro::Task<void> GlobalUnitSets::create(std::shared_ptr<UnitsUseCases> cases, QString name, UnitData data)
{
    co_await cases->createUnit(std::move(name), std::move(data));
}

QCoro::Task<void> GlobalUnitSets::importJson(std::shared_ptr<UnitsUseCases> cases, QByteArray bytes)
{
    co_await cases->createUnitsJSON(std::move(bytes));
}

QCoro::Task<void> GlobalUnitSets::update(std::shared_ptr<UnitsUseCases> cases, int id, QString name, UnitData data)
{
    co_await cases->updateUnit(id, std::move(name), std::move(data));
}

QCoro::Task<void> GlobalUnitSets::remove(std::shared_ptr<UnitsUseCases> cases, int id)
{
    co_await cases->deleteUnit(id);
}

QCoro::Task<ListBulkResult> GlobalUnitSets::removeBatch(std::shared_ptr<UnitsUseCases> cases, QList<int> ids)
{
    const DeleteUnitBatchResult result = co_await cases->deleteUnitBatch(ids);
    co_return listDeleteResult(result.deleted, result.errors, ids);
}
