/*
 * Declares the operations on unit sets from one macro list, with int ids throughout. listUnitIDs
 * returns the same list type that getUnitBatch accepts, so a caller can fetch the ids first and
 * then load models for just a part of them.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/units/delete_unit_batch_result_dto.h"
#include "data/units/unit_data_model.h"
#include "data/units/unit_model.h"
#include "data/units/units_list_paginated_dto.h"

#include <QByteArray>
#include <QList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of UnitsService.
#define MORLAN_UNITS_API_OPERATIONS(OP) \
    OP(QCoro::Task<UnitsListPaginatedDto> listUnits(QString token, int limit, int page, \
                                                    std::optional<QString> search, std::optional<QString> sortBy, \
                                                    std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QList<int>> listUnitIDs(QString token)) \
    OP(QCoro::Task<QList<UnitModel>> getUnitBatch(QString token, QList<int> ids)) \
    OP(QCoro::Task<UnitModel> createUnit(QString token, QString name, UnitDataModel units)) \
    OP(QCoro::Task<QString> createUnitsJSON(QString token, QByteArray data)) \
    OP(QCoro::Task<QString> updateUnit(QString token, int id, QString name, UnitDataModel units)) \
    OP(QCoro::Task<QString> deleteUnit(QString token, int id)) \
    OP(QCoro::Task<DeleteUnitBatchResultDto> deleteUnitBatch(QString token, QList<int> ids))

// createUnit returns the whole UnitModel, whereas createUnitsJSON, updateUnit and deleteUnit
// return a QString, so code that handles one result cannot be reused for the other.
class UnitsApiClient {
public:
    virtual ~UnitsApiClient() = default;

    // Changing a signature in the list changes the method declared here, and overrides must
    // follow.
    MORLAN_UNITS_API_OPERATIONS(MORLAN_API_PURE)
};
