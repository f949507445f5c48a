#pragma once

namespace testservice {

class ServiceHost;

// A service object of the test service: the generated callback service
// (morlan::<Name>Service::CallbackService), bound to the host that every
// one of its methods serves through.
//
// Each service is made in its own source file, beside its methods: its
// constructor and its factory (service_registry.h) are defined there. The
// generated base registers every method and has a class per method, so a
// file that made all the services would compile all of that again.
template <typename CallbackService>
class HostedService : public CallbackService {
public:
    explicit HostedService(ServiceHost& host)
        : m_host(host)
    {
    }

protected:
    ServiceHost& m_host;
};

} // namespace testservice
