#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsSupplyPlansService.
#define MORLAN_WS_SUPPLY_PLANS_API_OPERATIONS(OP)

class WsSupplyPlansApiClient {
public:
    virtual ~WsSupplyPlansApiClient() = default;

    MORLAN_WS_SUPPLY_PLANS_API_OPERATIONS(MORLAN_API_PURE)
};
