/*
 * Interface for asking the service for its HealthStatus through an awaitable call.
 */
#pragma once

#include "domain/system/health_status.h"

#include <QCoroTask>

// The service's health.
class CheckRepository {
public:
    virtual ~CheckRepository() = default;

    virtual QCoro::Task<HealthStatus> health() = 0;
};
