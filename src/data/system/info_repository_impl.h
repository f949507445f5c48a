#pragma once

#include "domain/system/info_repository.h"

#include <memory>

class ApiClient;

// The service's role lists, over "baseClient" (no token needed).
class InfoRepositoryImpl : public InfoRepository {
public:
    explicit InfoRepositoryImpl(std::shared_ptr<ApiClient> client);

    QCoro::Task<QList<AclRole>> getAclInfo() override;
    QCoro::Task<QList<AclRole>> getAclWsInfo() override;

private:
    std::shared_ptr<ApiClient> _client;
};
