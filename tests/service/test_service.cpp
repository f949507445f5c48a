#include "test_service.h"

#include "fake_oauth_provider.h"
#include "services/auth_state.h"

#include "services/service_registry.h"
#include "test_certificates.h"

#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    stop();
    if (m_ownsStateDir && !m_stateDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_stateDir, ec);
    }
}

void TestService::start()
{
    if (m_server)
        return;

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
        }
    }

    TestCertificates certs = TestCertificates::generate();
    m_caPem = certs.caCertPem;
    m_caFile = (fs::path(m_stateDir) / "ca.pem").string();
    {
        std::ofstream out(m_caFile, std::ios::binary | std::ios::trunc);
        out << m_caPem;
        if (!out.flush())
            throw std::runtime_error("test service: cannot write " + m_caFile);
    }

    grpc::SslServerCredentialsOptions tls;
    tls.pem_key_cert_pairs.push_back({certs.serverKeyPem, certs.serverCertPem});

    m_services = createServices(*m_host);
    grpc::ServerBuilder builder;
    // Uploads (avatars up to 5 MiB, documents) exceed gRPC's 4 MiB default.
    builder.SetMaxReceiveMessageSize(32 * 1024 * 1024);
    int selected = 0;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(m_options.port), grpc::SslServerCredentials(tls),
                             &selected);
    for (auto& s : m_services)
        builder.RegisterService(s.get());
    m_server = builder.BuildAndStart();
    if (!m_server || selected == 0) {
        m_server.reset();
        throw std::runtime_error("test service: cannot listen on 127.0.0.1:" + std::to_string(m_options.port));
    }
    m_port = selected;

    m_oauthProvider = std::make_unique<FakeOAuthProvider>(m_host->state());
    m_oauthProvider->start();
    m_host->state().with<AuthState>([&](AuthState& auth) { auth.oauthProviderOrigin = m_oauthProvider->origin(); });
}

void TestService::stop()
{
    if (!m_server)
        return;
    // Calls still open after a short grace (dropped or delayed ones) are
    // cancelled, which finishes them.
    if (m_oauthProvider)
        m_oauthProvider->stop();
    m_server->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(200));
    m_server->Wait();
    m_server.reset();
    m_services.clear();
}

std::string TestService::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

} // namespace testservice
