#pragma once

#include "domain/system/check_repository.h"

#include <memory>

class ApiClient;

// The service's health, over "baseClient" (no token needed).
class CheckRepositoryImpl : public CheckRepository {
public:
    explicit CheckRepositoryImpl(std::shared_ptr<ApiClient> client);

    QCoro::Task<HealthStatus> health() override;

private:
    std::shared_ptr<ApiClient> _client;
};
