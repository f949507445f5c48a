/*
 * Declares the single health operation, which takes no token, unlike the operations of the billing
 * and documents interfaces.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/system/health_response_model.h"

#include <QCoroTask>
#include <QString>

// The operations of CheckService.
#define MORLAN_CHECK_API_OPERATIONS(OP) \
    OP(QCoro::Task<HealthResponseModel> health())

class CheckApiClient {
public:
    virtual ~CheckApiClient() = default;

    MORLAN_CHECK_API_OPERATIONS(MORLAN_API_PURE)
};
