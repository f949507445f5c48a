/*
 * Awaits the matching repository call and hands on its role list; nothing is cached, so each call
 * asks the repository again.
 */
#include "domain/system/info_use_cases.h"

InfoUseCases::InfoUseCases(std::shared_ptr<InfoRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<QList<AclRole>> InfoUseCases::getAclInfo()
{
    co_return co_await _repository->getAclInfo();
}

QCoro::Task<QList<AclRole>> InfoUseCases::getAclWsInfo()
{
    co_return co_await _repository->getAclWsInfo();
}
