/*
 * Declares the gRPC service that answers the role lists, one call per list, with the host taken
 * from HostedService and no data of its own.
 */
#pragma once

#include "hosted_service.h"

#include "info.grpc.pb.h"

namespace testservice {

// InfoService: the global and workspace role lists of InfoState.
class InfoService final : public HostedService<morlan::InfoService::CallbackService> {
public:
    // The host is kept by reference and must outlive the service.
    explicit InfoService(ServiceHost& host);

    grpc::ServerUnaryReactor* GetAclInfo(grpc::CallbackServerContext* ctx, const morlan::GetAclInfoRequest* request,
                                         morlan::AclInfoResponse* response) override;
    grpc::ServerUnaryReactor* GetAclWsInfo(grpc::CallbackServerContext* ctx,
                                           const morlan::GetAclWsInfoRequest* request,
                                           morlan::AclInfoResponse* response) override;
};

} // namespace testservice
