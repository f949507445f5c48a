#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of VesperService.
#define MORLAN_VESPER_API_OPERATIONS(OP)

class VesperApiClient {
public:
    virtual ~VesperApiClient() = default;

    MORLAN_VESPER_API_OPERATIONS(MORLAN_API_PURE)
};
