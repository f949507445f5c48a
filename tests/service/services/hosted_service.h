#pragma once

namespace testservice {

class ServiceHost;

// A service object of the test service: the generated callback service
// (morlan::<Name>Service::CallbackService), bound to the host that every
// one of its methods serves through.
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
