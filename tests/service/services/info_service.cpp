/*
 * Answers the two role-list calls straight from InfoState: each method hands serve the path of its
 * call and a handler that answerFrom makes from a pointer to one field of that state.
 */
#include "info_service.h"
#include "service_registry.h"

#include "info_state.h"
#include "service_host.h"

namespace testservice {

InfoService::InfoService(ServiceHost& host)
    : HostedService(host)
{
}

std::unique_ptr<grpc::Service> makeInfoService(ServiceHost& host)
{
    return std::make_unique<InfoService>(host);
}

grpc::ServerUnaryReactor* InfoService::GetAclInfo(grpc::CallbackServerContext* ctx,
                                                  const morlan::GetAclInfoRequest* request,
                                                  morlan::AclInfoResponse* response)
{
    // The member pointer picks the list, so the field has to be of the call's response type; both
    // lists are AclInfoResponse.
    return m_host.serve(ctx, "/morlan.InfoService/GetAclInfo", request, response,
                        m_host.answerFrom(&InfoState::globalRoles));
}

grpc::ServerUnaryReactor* InfoService::GetAclWsInfo(grpc::CallbackServerContext* ctx,
                                                    const morlan::GetAclWsInfoRequest* request,
                                                    morlan::AclInfoResponse* response)
{
    return m_host.serve(ctx, "/morlan.InfoService/GetAclWsInfo", request, response,
                        m_host.answerFrom(&InfoState::workspaceRoles));
}

} // namespace testservice
