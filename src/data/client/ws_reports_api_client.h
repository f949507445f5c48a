#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsReportsService.
#define MORLAN_WS_REPORTS_API_OPERATIONS(OP)

class WsReportsApiClient {
public:
    virtual ~WsReportsApiClient() = default;

    MORLAN_WS_REPORTS_API_OPERATIONS(MORLAN_API_PURE)
};
