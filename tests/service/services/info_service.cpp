#include "info_service.h"

#include "info_state.h"
#include "service_host.h"

namespace testservice {

grpc::ServerUnaryReactor* InfoService::GetAclInfo(grpc::CallbackServerContext* ctx,
                                                  const morlan::GetAclInfoRequest* request,
                                                  morlan::AclInfoResponse* response)
{
    return m_host.serve(ctx, "/morlan.InfoService/GetAclInfo", request, response,
                        [this](const morlan::GetAclInfoRequest&, morlan::AclInfoResponse& out, const RecordedCall&) {
                            out = m_host.state().with<InfoState>([](InfoState& s) { return s.globalRoles; });
                            return grpc::Status::OK;
                        });
}

grpc::ServerUnaryReactor* InfoService::GetAclWsInfo(grpc::CallbackServerContext* ctx,
                                                    const morlan::GetAclWsInfoRequest* request,
                                                    morlan::AclInfoResponse* response)
{
    return m_host.serve(ctx, "/morlan.InfoService/GetAclWsInfo", request, response,
                        [this](const morlan::GetAclWsInfoRequest&, morlan::AclInfoResponse& out, const RecordedCall&) {
                            out = m_host.state().with<InfoState>([](InfoState& s) { return s.workspaceRoles; });
                            return grpc::Status::OK;
                        });
}

} // namespace testservice
