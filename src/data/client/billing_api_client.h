#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of BillingService.
#define MORLAN_BILLING_API_OPERATIONS(OP)

class BillingApiClient {
public:
    virtual ~BillingApiClient() = default;

    MORLAN_BILLING_API_OPERATIONS(MORLAN_API_PURE)
};
