#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of UnitsService.
#define MORLAN_UNITS_API_OPERATIONS(OP)

class UnitsApiClient {
public:
    virtual ~UnitsApiClient() = default;

    MORLAN_UNITS_API_OPERATIONS(MORLAN_API_PURE)
};
