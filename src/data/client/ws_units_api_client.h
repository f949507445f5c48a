/*
 * Keeps the unit operations as one macro list and expands it into an interface class, so that a
 * signature is written once and another macro can reuse the same list. Each operation takes the
 * token first and delivers its reply through a QCoro::Task.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/units/delete_ws_unit_batch_result_dto.h"
#include "data/units/list_ws_units_response_dto.h"
#include "data/units/unit_data_model.h"
#include "data/units/ws_unit_model.h"

#include <QByteArray>
#include <QList>
#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of WsUnitsService.
#define MORLAN_WS_UNITS_API_OPERATIONS(OP) \
    OP(QCoro::Task<ListWsUnitsResponseDto> listWsUnits(QString token, int limit, int page, \
                                                       std::optional<QString> search, std::optional<QString> sortBy, \
                                                       std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QList<int>> listWsUnitIDs(QString token)) \
    OP(QCoro::Task<QList<WsUnitModel>> getWsUnitBatch(QString token, QList<int> ids)) \
    OP(QCoro::Task<QString> createWsUnit(QString token, QString name, UnitDataModel units)) \
    OP(QCoro::Task<QString> createWsUnitJSON(QString token, QByteArray data)) \
    OP(QCoro::Task<QString> updateWsUnit(QString token, int id, QString name, UnitDataModel units)) \
    OP(QCoro::Task<QString> deleteWsUnit(QString token, int id)) \
    OP(QCoro::Task<DeleteWsUnitBatchResultDto> deleteWsUnitBatch(QString token, QList<int> ids))

class WsUnitsApiClient {
public:
    virtual ~WsUnitsApiClient() = default;

    // The macro receives a whole signature as one argument: commas in the parameter list are
    // shielded by its parentheses, while a return type such as QMap<int, QString> would split at
    // its comma.
    MORLAN_WS_UNITS_API_OPERATIONS(MORLAN_API_PURE)
};
