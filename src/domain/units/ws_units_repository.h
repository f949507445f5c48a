/*
 * Interface for reading and changing a workspace's own unit sets. It mirrors UnitsRepository, but
 * no call takes a workspace id: the workspace is the connected one.
 */
#pragma once

#include "domain/units/delete_ws_unit_batch_result.h"
#include "domain/units/paginated_ws_units.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The unit sets of the connected workspace.
class WsUnitsRepository {
public:
    virtual ~WsUnitsRepository() = default;

    virtual QCoro::Task<PaginatedWsUnits> listWsUnits(int limit, int page, std::optional<QString> search,
                                                      std::optional<QString> sortBy = std::nullopt,
                                                      std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QList<int>> listWsUnitIDs() = 0;
    virtual QCoro::Task<QList<WsUnit>> getWsUnitBatch(QList<int> ids) = 0;
    // Returns a text, not the new WsUnit; UnitsRepository::createUnit() differs here and returns
    // the Unit.
    virtual QCoro::Task<QString> createWsUnit(QString name, UnitData data) = 0;
    virtual QCoro::Task<QString> createWsUnitJSON(QByteArray data) = 0;
    virtual QCoro::Task<QString> updateWsUnit(int id, QString name, UnitData data) = 0;
    virtual QCoro::Task<QString> deleteWsUnit(int id) = 0;
    // Can succeed in part, so check `errors` as well as `deleted`.
    virtual QCoro::Task<DeleteWsUnitBatchResult> deleteWsUnitBatch(QList<int> ids) = 0;
};
