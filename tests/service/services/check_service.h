#pragma once

#include "check.grpc.pb.h"

namespace testservice {

class ServiceHost;

// CheckService: Health answers the CheckState held in the shared state.
class CheckService final : public morlan::CheckService::CallbackService {
public:
    explicit CheckService(ServiceHost& host)
        : m_host(host)
    {
    }

    grpc::ServerUnaryReactor* Health(grpc::CallbackServerContext* ctx, const morlan::HealthRequest* request,
                                     morlan::HealthResponse* response) override;

private:
    ServiceHost& m_host;
};

} // namespace testservice
