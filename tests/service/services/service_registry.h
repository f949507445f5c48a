#pragma once

#include <grpcpp/impl/codegen/service_type.h>

#include <memory>
#include <vector>

namespace testservice {

class ServiceHost;

// Every service object the test service serves, each bound to the host.
// To add a service: put its class in services/<name>_service.{h,cpp}
// (deriving from HostedService<morlan::<Name>Service::CallbackService> and
// answering every method through ServiceHost::serve), then add one line to
// the list in service_registry.cpp.
std::vector<std::unique_ptr<grpc::Service>> createServices(ServiceHost& host);

} // namespace testservice
