#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of RootService.
#define MORLAN_ROOT_API_OPERATIONS(OP)

class RootApiClient {
public:
    virtual ~RootApiClient() = default;

    MORLAN_ROOT_API_OPERATIONS(MORLAN_API_PURE)
};
