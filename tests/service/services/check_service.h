#pragma once

#include "hosted_service.h"

#include "check.grpc.pb.h"

namespace testservice {

// CheckService: Health answers the CheckState held in the shared state.
class CheckService final : public HostedService<morlan::CheckService::CallbackService> {
public:
    explicit CheckService(ServiceHost& host);

    grpc::ServerUnaryReactor* Health(grpc::CallbackServerContext* ctx, const morlan::HealthRequest* request,
                                     morlan::HealthResponse* response) override;
};

} // namespace testservice
