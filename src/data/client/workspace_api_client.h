#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of WorkspaceService.
#define MORLAN_WORKSPACE_API_OPERATIONS(OP)

class WorkspaceApiClient {
public:
    virtual ~WorkspaceApiClient() = default;

    MORLAN_WORKSPACE_API_OPERATIONS(MORLAN_API_PURE)
};
