#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testservice {

class ServiceState;

// The faked OAuth providers on a loopback HTTP port: a GET of
// "/<provider>/authorize?state=S&redirect_uri=R" hands out a new code for
// the provider's identity (AuthState::oauthIdentities, else a fixed one)
// and answers with a redirect to R?code=<code>&state=S, as a provider does
// once the user allowed the sign-in.
class FakeOAuthProvider {
public:
    explicit FakeOAuthProvider(ServiceState& state);
    ~FakeOAuthProvider();

    void start(); // listens on 127.0.0.1, on a free port
    void stop();
    // "http://127.0.0.1:PORT"
    std::string origin() const;

private:
    void serve();
    void answer(int client);

    ServiceState& m_state;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace testservice
