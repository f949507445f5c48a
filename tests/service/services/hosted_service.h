#pragma once

namespace testservice {

class ServiceHost;

// A service object of the test service: the generated callback service
// (morlan::<Name>Service::CallbackService), bound to the host that every
// one of its methods serves through.
//
// Each service declares its constructor and defines it in its own source
// file, beside its methods. An inherited constructor would be compiled where
// the service is made: the generated base registers every method, and the
// file that makes all the services then compiled all of that at once.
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
