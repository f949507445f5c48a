#include "check_service.h"

#include "check_state.h"
#include "service_host.h"

namespace testservice {

grpc::ServerUnaryReactor* CheckService::Health(grpc::CallbackServerContext* ctx, const morlan::HealthRequest* request,
                                               morlan::HealthResponse* response)
{
    return m_host.serve(ctx, "/morlan.CheckService/Health", request, response,
                        [this](const morlan::HealthRequest&, morlan::HealthResponse& out, const RecordedCall&) {
                            out = m_host.state().with<CheckState>([](CheckState& s) { return s.health; });
                            return grpc::Status::OK;
                        });
}

} // namespace testservice
