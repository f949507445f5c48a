#include "test_service.h"

#include "fake_oauth_provider.h"
#include "service_host.h"
#include "services/auth_state.h"

#include "services/service_registry.h"
#include "state_files.h"
#include "test_certificates.h"

#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace testservice {
namespace fs = std::filesystem;

TestService::TestService(TestServiceOptions options)
    : m_options(std::move(options))
    , m_host(std::make_unique<ServiceHost>())
{
}

TestService::~TestService()
{
    // The server stops before its folder goes. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    stop();
    if (m_ownsStateDir && !m_stateDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_stateDir, ec);
    }
}

ServiceHost& TestService::host()
{
    return *m_host;
}

ServiceState& TestService::state()
{
    return m_host->state();
}

CallRecorder& TestService::recorder()
{
    return m_host->recorder();
}

FaultScript& TestService::faults()
{
    return m_host->faults();
}

void TestService::start()
{
    if (m_server)
        return;

    // Skipped on a restart of the same object: the folder is already settled and the sessions are
    // still in the host's state.
    if (m_stateDir.empty()) {
        if (m_options.stateDir.empty()) {
            std::string pattern = (fs::temp_directory_path() / "morlan-test-service-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("test service: cannot create a temporary folder");
            m_stateDir = pattern;
            m_ownsStateDir = true;
        } else {
            std::error_code ec;
            fs::create_directories(m_options.stateDir, ec);
            if (ec)
                throw std::runtime_error("test service: cannot create " + m_options.stateDir + ": " + ec.message());
            m_stateDir = fs::absolute(m_options.stateDir).lexically_normal().string();
            // The sessions of the run before, so that its clients stay signed in.
            restoreSessions(m_host->state(), m_stateDir);
        }
    }

    const TestCertificates certs = certificates();
    m_caPem = certs.caCertPem;
    m_caFile = (fs::path(m_stateDir) / "ca.pem").string();

    // A folder of the caller's keeps its port from run to run, unless one
    // is asked for or the old one is taken meanwhile.
    int port = m_options.port;
    // With port 0 asked for and 40123 stored, 40123 is tried first and 0 after it. A port asked
    // for explicitly gets no second try, so start() throws when it is taken.
    const bool storedPort = port == 0 && !m_ownsStateDir && (port = readPort(m_stateDir)) != 0;
    m_port = serve(certs, port);
    if (m_port == 0 && storedPort) {
        std::cerr << "test service: port " << port << " of the last run is taken; another is chosen\n";
        m_port = serve(certs, 0);
    }
    if (m_port == 0)
        throw std::runtime_error("test service: cannot listen on 127.0.0.1:" + std::to_string(port));
    if (!m_ownsStateDir)
        writeFile((fs::path(m_stateDir) / "port").string(), std::to_string(m_port) + "\n", false);

    m_oauthProvider = std::make_unique<FakeOAuthProvider>(m_host->state());
    m_oauthProvider->start();
    m_host->state().with<AuthState>([&](AuthState& auth) { auth.oauthProviderOrigin = m_oauthProvider->origin(); });
}

TestCertificates TestService::certificates() const
{
    const fs::path dir(m_stateDir);
    const fs::path serverCert = dir / "server.pem";
    const fs::path serverKey = dir / "server-key.pem";
    if (!m_ownsStateDir) {
        if (auto kept = TestCertificates::reuse(readFile(dir / "ca.pem"), readFile(serverCert), readFile(serverKey)))
            return *kept;
    }
    TestCertificates certs = TestCertificates::generate();
    // Written in both modes because caFile() points clients at it; the server certificate and key
    // reach the disk only when a later run can reuse them.
    writeFile((dir / "ca.pem").string(), certs.caCertPem, false);
    if (!m_ownsStateDir) {
        writeFile(serverCert.string(), certs.serverCertPem, false);
        writeFile(serverKey.string(), certs.serverKeyPem, true);
    }
    return certs;
}

int TestService::serve(const TestCertificates& certs, int port)
{
    grpc::SslServerCredentialsOptions tls;
    tls.pem_key_cert_pairs.push_back({certs.serverKeyPem, certs.serverCertPem});

    // Made anew for each attempt, as a failed one clears them. The builder takes bare pointers, so
    // m_services must own the services for as long as the server lives.
    m_services = createServices(*m_host);
    grpc::ServerBuilder builder;
    // Filled in by BuildAndStart, not by AddListeningPort; it stays 0 when the port could not be
    // bound.
    int selected = 0;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(port), grpc::SslServerCredentials(tls), &selected);
    for (auto& s : m_services)
        builder.RegisterService(s.get());
    // A new issue carries a log archive of up to 20 MiB and up to ten files
    // of up to 25 MiB each (avatars and documents are smaller).
    builder.SetMaxReceiveMessageSize(300 * 1024 * 1024);
    m_server = builder.BuildAndStart();
    if (!m_server || selected == 0) {
        m_server.reset();
        m_services.clear();
        return 0;
    }
    return selected;
}

void TestService::stop()
{
    if (!m_server)
        return;
    // Calls still open after a short grace (dropped or delayed ones) are
    // cancelled, which finishes them.
    if (m_oauthProvider)
        m_oauthProvider->stop();
    // New calls are refused at once and open ones get 200 ms. Wait returns when the handlers are
    // done, and only then may the server and its services be destroyed.
    m_server->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(200));
    m_server->Wait();
    m_server.reset();
    m_services.clear();
    // Saved after the last call has ended, so its session changes are included.
    if (!m_ownsStateDir)
        saveSessions(m_host->state(), m_stateDir);
}

std::string TestService::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace testservice
