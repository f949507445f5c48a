#pragma once

#include <optional>
#include <string>

namespace testservice {

// A throw-away certificate authority and a server certificate signed by it,
// made at run time for the local test service. The server certificate names
// IP:127.0.0.1 and DNS:localhost, so a client that trusts the CA can verify
// the loopback endpoint either way. Keys are P-256, certificates live a day.
struct TestCertificates {
    std::string caCertPem;
    std::string serverCertPem;
    std::string serverKeyPem;

    // Generates a fresh CA and server certificate. Throws std::runtime_error
    // when OpenSSL fails.
    static TestCertificates generate();

    // Certificates written by an earlier run, when all three parse, the
    // server certificate is signed by the CA and stays valid for at least
    // another hour; none otherwise.
    static std::optional<TestCertificates> reuse(std::string caCertPem, std::string serverCertPem,
                                                 std::string serverKeyPem);
};

} // namespace testservice
