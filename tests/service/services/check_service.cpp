#include "check_service.h"

#include "check_state.h"
#include "service_host.h"

namespace testservice {

CheckService::CheckService(ServiceHost& host)
    : HostedService(host)
{
}

grpc::ServerUnaryReactor* CheckService::Health(grpc::CallbackServerContext* ctx, const morlan::HealthRequest* request,
                                               morlan::HealthResponse* response)
{
    return m_host.serve(ctx, "/morlan.CheckService/Health", request, response,
                        m_host.answerFrom(&CheckState::health));
}

} // namespace testservice
