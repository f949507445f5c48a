#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsOrgsService.
#define MORLAN_WS_ORGS_API_OPERATIONS(OP)

class WsOrgsApiClient {
public:
    virtual ~WsOrgsApiClient() = default;

    MORLAN_WS_ORGS_API_OPERATIONS(MORLAN_API_PURE)
};
