/*
 * Fetches role lists through two RPCs that take no token and use the default options. Both send an
 * empty request, expect the same AclInfoResponse and turn its roles into models, so only the
 * called RPC tells them apart.
 */
#include "data/client/grpc_api_client_impl.h"

#include "info.grpc.pb.h"

#include "data/dto_lists.h"

QCoro::Task<QList<AclRoleModel>> GrpcApiClient::getAclInfo() {
    const auto reply = co_await _callRpc<morlan::AclInfoResponse>(
        QStringLiteral("InfoService.GetAclInfo"), morlan::GetAclInfoRequest(), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(info, GetAclInfo));
    co_return DtoLists::fromProtoList<AclRoleModel>(reply.roles());
}

QCoro::Task<QList<AclRoleModel>> GrpcApiClient::getAclWsInfo() {
    const auto reply = co_await _callRpc<morlan::AclInfoResponse>(
        QStringLiteral("InfoService.GetAclWsInfo"), morlan::GetAclWsInfoRequest(),
        [this] { return _defaultOptions(); }, MORLAN_GRPC_CALL(info, GetAclWsInfo));
    co_return DtoLists::fromProtoList<AclRoleModel>(reply.roles());
}
