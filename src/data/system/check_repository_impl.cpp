/*
 * Asks the API client for the service's health and maps the reply to the domain HealthStatus,
 * without passing a token.
 */
#include "data/system/check_repository_impl.h"

#include "data/client/api_client.h"
#include "data/mappers.h"

CheckRepositoryImpl::CheckRepositoryImpl(std::shared_ptr<ApiClient> client)
    : _client(std::move(client))
{
}

QCoro::Task<HealthStatus> CheckRepositoryImpl::health() {
    co_return toDomain(co_await _client->health());
}
