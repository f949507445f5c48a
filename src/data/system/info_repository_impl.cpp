#include "data/system/info_repository_impl.h"

#include "data/client/api_client.h"
#include "data/mappers.h"

InfoRepositoryImpl::InfoRepositoryImpl(std::shared_ptr<ApiClient> client)
    : _client(std::move(client))
{
}

QCoro::Task<QList<AclRole>> InfoRepositoryImpl::getAclInfo() {
    co_return toDomainList(co_await _client->getAclInfo());
}

QCoro::Task<QList<AclRole>> InfoRepositoryImpl::getAclWsInfo() {
    co_return toDomainList(co_await _client->getAclWsInfo());
}
