#pragma once

#include "info.grpc.pb.h"

namespace testservice {

class ServiceHost;

// InfoService: the global and workspace role lists of InfoState.
class InfoService final : public morlan::InfoService::CallbackService {
public:
    explicit InfoService(ServiceHost& host)
        : m_host(host)
    {
    }

    grpc::ServerUnaryReactor* GetAclInfo(grpc::CallbackServerContext* ctx, const morlan::GetAclInfoRequest* request,
                                         morlan::AclInfoResponse* response) override;
    grpc::ServerUnaryReactor* GetAclWsInfo(grpc::CallbackServerContext* ctx,
                                           const morlan::GetAclWsInfoRequest* request,
                                           morlan::AclInfoResponse* response) override;

private:
    ServiceHost& m_host;
};

} // namespace testservice
