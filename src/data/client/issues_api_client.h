#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of IssuesService.
#define MORLAN_ISSUES_API_OPERATIONS(OP)

class IssuesApiClient {
public:
    virtual ~IssuesApiClient() = default;

    MORLAN_ISSUES_API_OPERATIONS(MORLAN_API_PURE)
};
