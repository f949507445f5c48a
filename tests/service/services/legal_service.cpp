/*
 * Serves the legal bundle call by giving the host the route, both messages and a member pointer to
 * LegalState::bundle, so the reply comes from shared state and a test that changes that state
 * changes the answer.
 */
#include "legal_service.h"
#include "service_registry.h"

#include "legal_state.h"
#include "service_host.h"

namespace testservice {

LegalService::LegalService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeLegalService(ServiceHost& host)
{
    return std::make_unique<LegalService>(host);
}

grpc::ServerUnaryReactor* LegalService::GetCurrentBundle(grpc::CallbackServerContext* ctx,
                                                         const morlan::GetCurrentBundleRequest* request,
                                                         morlan::LegalBundleResponse* response)
{
    return m_host.serve(ctx, "/morlan.LegalService/GetCurrentBundle", request, response,
                        m_host.answerFrom(&LegalState::bundle));
}

} // namespace testservice
