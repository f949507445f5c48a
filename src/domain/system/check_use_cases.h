#pragma once

#include "domain/system/check_repository.h"

#include <memory>

// The service's health, for its version text.
class CheckUseCases {
public:
    explicit CheckUseCases(std::shared_ptr<CheckRepository> repository);

    QCoro::Task<HealthStatus> health();

private:
    std::shared_ptr<CheckRepository> _repository;
};
