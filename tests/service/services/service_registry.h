#pragma once

#include <grpcpp/impl/codegen/service_type.h>

#include <memory>
#include <vector>

namespace testservice {

class ServiceHost;

// Every service object the test service serves, each bound to the host.
// To add a service: put its class in services/<name>_service.{h,cpp}
// (deriving from HostedService<morlan::<Name>Service::CallbackService> and
// answering every method through ServiceHost::serve), declare its factory
// below and define it in its source file, then add it to the list in
// service_registry.cpp.
std::vector<std::unique_ptr<grpc::Service>> createServices(ServiceHost& host);

// The services' factories. Each is defined beside its service: a service's
// header brings in its generated classes, a class per method, and a file
// that included every service's header compiled all of them again.
std::unique_ptr<grpc::Service> makeCheckService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeLegalService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeUserService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeAuthService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeInfoService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWorkspaceService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeBillingService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeIssuesService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeNotificationsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeVesperService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWsStocksService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeDocumentsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWsSupplyPlansService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWsReportsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeUnitsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWsUnitsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeOrgsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeProductsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeWsOrgsService(ServiceHost& host);
std::unique_ptr<grpc::Service> makeRootService(ServiceHost& host);

} // namespace testservice
