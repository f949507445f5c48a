/*
 * Builds the set of gRPC services of the test server by calling one factory for each. All are
 * bound to the same host, which is how they come to share state.
 */
#include "service_registry.h"

namespace testservice {

std::vector<std::unique_ptr<grpc::Service>> createServices(ServiceHost& host)
{
    std::vector<std::unique_ptr<grpc::Service>> services;
    services.push_back(makeCheckService(host));
    services.push_back(makeLegalService(host));
    services.push_back(makeUserService(host));
    services.push_back(makeAuthService(host));
    services.push_back(makeInfoService(host));
    services.push_back(makeWorkspaceService(host));
    services.push_back(makeBillingService(host));
    services.push_back(makeIssuesService(host));
    services.push_back(makeNotificationsService(host));
    services.push_back(makeVesperService(host));
    services.push_back(makeWsStocksService(host));
    services.push_back(makeDocumentsService(host));
    services.push_back(makeWsSupplyPlansService(host));
    services.push_back(makeWsReportsService(host));
    services.push_back(makeUnitsService(host));
    services.push_back(makeWsUnitsService(host));
    services.push_back(makeOrgsService(host));
    services.push_back(makeProductsService(host));
    services.push_back(makeWsOrgsService(host));
    services.push_back(makeRootService(host));
    // Ownership passes to the caller, who must keep the list alive while the server runs, because
    // gRPC registers services by raw pointer.
    return services;
}

} // namespace testservice
