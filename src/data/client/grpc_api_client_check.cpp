/*
 * Asks CheckService for its health with the default call options, so it needs no token and works
 * before sign-in.
 */
#include "data/client/grpc_api_client_impl.h"

#include "check.grpc.pb.h"

QCoro::Task<HealthResponseModel> GrpcApiClient::health() {
    const auto reply = co_await _callRpc<morlan::HealthResponse>(
        QStringLiteral("CheckService.Health"), morlan::HealthRequest(), [this] { return _defaultOptions(); },
        MORLAN_GRPC_CALL(check, Health));
    co_return HealthResponseModel::fromProto(reply);
}
