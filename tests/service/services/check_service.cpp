/*
 * Answers health calls with the CheckState held by the host, through serve and answerFrom, so a
 * changed state shows in later replies; makeCheckService hands the service over as a plain
 * grpc::Service.
 */
#include "check_service.h"
#include "service_registry.h"

#include "check_state.h"
#include "service_host.h"

namespace testservice {

CheckService::CheckService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeCheckService(ServiceHost& host)
{
    return std::make_unique<CheckService>(host);
}

grpc::ServerUnaryReactor* CheckService::Health(grpc::CallbackServerContext* ctx, const morlan::HealthRequest* request,
                                               morlan::HealthResponse* response)
{
    return m_host.serve(ctx, "/morlan.CheckService/Health", request, response,
                        m_host.answerFrom(&CheckState::health));
}

} // namespace testservice
