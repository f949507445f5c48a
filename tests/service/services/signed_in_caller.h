#pragma once

#include "jwt_helper.h"
#include "service_host.h"
#include "user_service_state.h"

#include <cstdint>
#include <string>

namespace testservice {

// The signed-in user of a call, with the state locked for the whole
// handler, so a handler may read and change several areas at once.
struct SignedInCaller {
    std::string userId;
    std::string email;
    std::int64_t acl = 0;
    ServiceState& state;
    ServiceState::Lock& lock;

    // Holders of the global roles "root" (bit 1) or "admin" (bit 2).
    bool privileged() const { return (acl & ((1LL << 1) | (1LL << 2))) != 0; }

    template <typename T>
    T& get() const
    {
        return state.get<T>(lock);
    }
};

// Serves a method through `handler(caller, request, response)` for the
// user whose access token the call carries; otherwise the failure of
// authenticate().
template <typename Request, typename Response>
grpc::ServerUnaryReactor* serveSignedIn(ServiceHost& host, grpc::CallbackServerContext* ctx, std::string method,
                                        const Request* request, Response* response,
                                        grpc::Status (*handler)(SignedInCaller&, const Request&, Response&))
{
    return host.serve(ctx, std::move(method), request, response,
                      [&host, handler](const Request& in, Response& out, const RecordedCall& call) {
                          return asSignedIn(host.state(), call, [&](const std::string& userId) {
                              auto lock = host.state().lock();
                              std::string email;
                              std::int64_t acl = 0;
                              if (UserAccount* account = host.state().get<UserAccounts>(lock).find(userId)) {
                                  email = account->user.email();
                                  acl = account->user.acl();
                              }
                              SignedInCaller caller{userId, email, acl, host.state(), lock};
                              return handler(caller, in, out);
                          });
                      });
}

// A random id in the form of a UUID (version 4).
std::string newUuid();

} // namespace testservice
