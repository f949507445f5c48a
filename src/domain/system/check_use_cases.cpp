/*
 * Awaits the repository's health call and hands on its result or exception.
 */
#include "domain/system/check_use_cases.h"

CheckUseCases::CheckUseCases(std::shared_ptr<CheckRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<HealthStatus> CheckUseCases::health()
{
    co_return co_await _repository->health();
}
