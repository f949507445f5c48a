/*
 * Declares the operations on supply plans and on the product substitutions made within them. A
 * substitution is created under a planId but cancelled by its own id, and both calls return the
 * SubstitutionModel. Cancelled ones can still be listed, by setting includeCancelled. The provider
 * and target of a CSV upload are given once, beside the data.
 */
#pragma once

#include "data/batch_result_dto.h"
#include "data/client/api_operations.h"
#include "data/supply_plans/list_substitutions_paginated_response_dto.h"
#include "data/supply_plans/list_supply_plans_paginated_response_dto.h"
#include "data/supply_plans/substitution_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The operations of WsSupplyPlansService.
#define MORLAN_WS_SUPPLY_PLANS_API_OPERATIONS(OP) \
    OP(QCoro::Task<ListSupplyPlansPaginatedResponseDto> listSupplyPlansPaginated( \
        QString token, QString targetId, int limit, std::optional<int> page, std::optional<QString> search, \
        std::optional<QString> sortBy, std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QString> createSupplyPlan(QString token, QString providerId, QString targetId, QString productId, \
                                             QString plannedQty, std::optional<QString> note, \
                                             std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<BatchResultDto> createSupplyPlanCSV(QString token, QString providerId, QString targetId, \
                                                       QByteArray data, std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<QString> updateSupplyPlan(QString token, QString id, QString providerId, QString targetId, \
                                             QString productId, QString plannedQty, std::optional<QString> note)) \
    OP(QCoro::Task<BatchResultDto> deleteSupplyPlanBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<ListSubstitutionsPaginatedResponseDto> listSubstitutions( \
        QString token, QString planId, bool includeCancelled, int limit, std::optional<int> page, \
        std::optional<QString> search, std::optional<QString> sortBy, std::optional<QString> sortOrder, \
        std::optional<QString> targetId)) \
    OP(QCoro::Task<SubstitutionModel> createSubstitution(QString token, QString planId, QString substituteProductId, \
                                                         QString qtyPlanned, QString qtySubstitute, \
                                                         std::optional<QString> reason, \
                                                         std::optional<QStringList> documentIds)) \
    OP(QCoro::Task<SubstitutionModel> cancelSubstitution(QString token, QString id))

// There is no operation for deleting a single plan; a list with one id does it. In the list calls
// the limit is required and the page optional. targetId is required and first after the token in
// listSupplyPlansPaginated, but optional and last in listSubstitutions.
class WsSupplyPlansApiClient {
public:
    virtual ~WsSupplyPlansApiClient() = default;

    // A signature changed in the list also has to be changed in the functions that forward it by
    // position.
    MORLAN_WS_SUPPLY_PLANS_API_OPERATIONS(MORLAN_API_PURE)
};
