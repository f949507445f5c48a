#pragma once

#include "domain/system/info_repository.h"

#include <memory>

// The service's global and workspace role lists.
class InfoUseCases {
public:
    explicit InfoUseCases(std::shared_ptr<InfoRepository> repository);

    QCoro::Task<QList<AclRole>> getAclInfo();
    QCoro::Task<QList<AclRole>> getAclWsInfo();

private:
    std::shared_ptr<InfoRepository> _repository;
};
