#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WsStocksService.
#define MORLAN_WS_STOCKS_API_OPERATIONS(OP)

class WsStocksApiClient {
public:
    virtual ~WsStocksApiClient() = default;

    MORLAN_WS_STOCKS_API_OPERATIONS(MORLAN_API_PURE)
};
