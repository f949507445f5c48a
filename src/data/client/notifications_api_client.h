#pragma once

#include "data/client/api_operations.h"

#include <QCoroTask>
#include <QString>

// The operations of NotificationsService.
#define MORLAN_NOTIFICATIONS_API_OPERATIONS(OP)

class NotificationsApiClient {
public:
    virtual ~NotificationsApiClient() = default;

    MORLAN_NOTIFICATIONS_API_OPERATIONS(MORLAN_API_PURE)
};
