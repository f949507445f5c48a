/*
 * Interface for reading and changing global unit sets, which are addressed by an int id. Sets can
 * be read page by page, or by id with the ids taken from listUnitIDs().
 */
#pragma once

#include "domain/units/delete_unit_batch_result.h"
#include "domain/units/paginated_units.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The global directory of unit sets.
class UnitsRepository {
public:
    virtual ~UnitsRepository() = default;

    virtual QCoro::Task<PaginatedUnits> listUnits(int limit, int page, std::optional<QString> search,
                                                  std::optional<QString> sortBy = std::nullopt,
                                                  std::optional<QString> sortOrder = std::nullopt) = 0;
    virtual QCoro::Task<QList<int>> listUnitIDs() = 0;
    virtual QCoro::Task<QList<Unit>> getUnitBatch(QList<int> ids) = 0;
    // Returns the Unit itself, while updateUnit() and deleteUnit() return a text.
    virtual QCoro::Task<Unit> createUnit(QString name, UnitData data) = 0;
    virtual QCoro::Task<QString> createUnitsJSON(QByteArray data) = 0;
    virtual QCoro::Task<QString> updateUnit(int id, QString name, UnitData data) = 0;
    virtual QCoro::Task<QString> deleteUnit(int id) = 0;
    // Can succeed in part, so check `errors` as well as `deleted`.
    virtual QCoro::Task<DeleteUnitBatchResult> deleteUnitBatch(QList<int> ids) = 0;
};
