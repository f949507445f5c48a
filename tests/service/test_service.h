#pragma once

// The local test service: a real grpc++ server on 127.0.0.1, speaking TLS
// with a certificate made at run time, that the client is tested against.
//
//   testservice::TestService service;          // or TestService({.stateDir = dir})
//   service.start();                           // throws std::runtime_error on failure
//   service.address();                         // "127.0.0.1:40123"
//   service.caPem(); service.caFile();         // the CA that signed the server certificate
//   service.state().with<LegalState>(...);     // the data the services answer with
//   service.recorder().last("/morlan.CheckService/Health")->header("authorization");
//   service.faults().dropNext("/morlan.CheckService/Health");
//
// The services it answers are listed in services/service_registry.cpp; each
// method goes through ServiceHost::serve, which records the call and applies
// the scripted faults (see service_host.h, fault_script.h, app_error.h).

#include "call_recorder.h"
#include "fault_script.h"
#include "service_state.h"

#include <memory>
#include <string>
#include <vector>

namespace grpc {
class Server;
class Service;
} // namespace grpc

namespace testservice {

class ServiceHost;
struct TestCertificates;

struct TestServiceOptions {
    // Where ca.pem is written. Empty: a fresh temporary folder, removed again
    // when the service object is destroyed. A folder given here also keeps,
    // from one run to the next, the server certificate and its key, the
    // port, and the token key with the sign-in and workspace sessions, so
    // that a service started again on it is the same service to its
    // clients: they reconnect and stay signed in.
    std::string stateDir;
    // Port on 127.0.0.1; 0 takes the port of the last run in stateDir, or
    // lets the system choose a free one.
    int port = 0;
};

class TestService {
public:
    explicit TestService(TestServiceOptions options = {});
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    // Makes the certificates, writes ca.pem and starts serving. Throws
    // std::runtime_error when something fails.
    void start();
    // Cancels calls still open (dropped or delayed ones) and stops. Safe to
    // call twice; the destructor calls it. start() again serves the same data
    // (with a new certificate on a new port in a temporary folder).
    void stop();
    bool isRunning() const { return m_server != nullptr; }

    std::string address() const; // "127.0.0.1:PORT"
    int port() const { return m_port; }
    const std::string& caPem() const { return m_caPem; }
    const std::string& caFile() const { return m_caFile; }
    const std::string& stateDir() const { return m_stateDir; }

    ServiceHost& host();
    ServiceState& state();
    CallRecorder& recorder();
    FaultScript& faults();

private:
    // The certificates kept in the state folder, or new ones written there.
    TestCertificates certificates() const;
    // Serves on the port (0: any free one); the port taken, 0 on failure.
    int serve(const TestCertificates& certs, int port);

    TestServiceOptions m_options;
    std::unique_ptr<ServiceHost> m_host;
    std::vector<std::unique_ptr<grpc::Service>> m_services;
    std::unique_ptr<grpc::Server> m_server;
    std::unique_ptr<class FakeOAuthProvider> m_oauthProvider;
    std::string m_stateDir;
    bool m_ownsStateDir = false;
    std::string m_caPem;
    std::string m_caFile;
    int m_port = 0;
};

} // namespace testservice
