#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of OrgsService.
#define MORLAN_ORGS_API_OPERATIONS(OP)

class OrgsApiClient {
public:
    virtual ~OrgsApiClient() = default;

    MORLAN_ORGS_API_OPERATIONS(MORLAN_API_PURE)
};
