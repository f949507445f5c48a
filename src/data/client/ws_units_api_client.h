#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsUnitsService.
#define MORLAN_WS_UNITS_API_OPERATIONS(OP)

class WsUnitsApiClient {
public:
    virtual ~WsUnitsApiClient() = default;

    MORLAN_WS_UNITS_API_OPERATIONS(MORLAN_API_PURE)
};
