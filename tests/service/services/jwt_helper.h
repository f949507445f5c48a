#pragma once

#include "recorded_call.h"

#include <grpcpp/support/status.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace testservice {

class ServiceState;

// The claims of a token the test service issued.
struct TokenClaims {
    std::string subject;    // the user id
    std::string type;       // "access" or "refresh"
    std::int64_t expiresAt; // "exp", seconds since the epoch
    std::string id;         // "jti", unique per token
};

// JSON Web Tokens signed with HMAC-SHA-256 under a key the test service
// draws at random when its state is made (never a fixed key).
class JwtHelper {
public:
    explicit JwtHelper(std::string key);

    // Base64url of the header, the claims and the signature, joined by ".".
    std::string issue(const TokenClaims& claims) const;

    // The claims of a well-formed token with a valid signature; none for
    // anything else. The expiry is not checked here.
    std::optional<TokenClaims> verify(const std::string& token) const;

    static std::string base64Url(const std::string& bytes);
    static std::optional<std::string> fromBase64Url(const std::string& text);

private:
    std::string sign(const std::string& data) const;

    std::string m_key;
};

// The signing key of one test service; made on first use of the state.
struct TokenKeys {
    std::string secret;
    TokenKeys();
};

// The current time as tokens count it: seconds since the epoch.
std::int64_t nowSeconds();

// Access tokens of the test service for a user, valid for `ttl` (a
// negative ttl gives a token that has already expired).
std::string issueAccessToken(ServiceState& state, const std::string& userId,
                             std::chrono::seconds ttl = std::chrono::minutes(15));
std::string issueRefreshToken(ServiceState& state, const std::string& userId,
                              std::chrono::seconds ttl = std::chrono::hours(24 * 30));

// Checks the call's "authorization: Bearer <access token>". On success sets
// *userId and returns OK; otherwise UNAUTHENTICATED with the application's
// ErrorInfo: 20000 for a missing or invalid token, 20003 for an expired one.
grpc::Status authenticate(ServiceState& state, const RecordedCall& call, std::string* userId);

// The token of the call's "authorization: Bearer <token>"; empty where the
// call carries none.
std::string bearerToken(const RecordedCall& call);

// Runs `body(userId)` for the user whose access token the call carries;
// otherwise answers the failed status of authenticate().
template <typename Body>
grpc::Status asSignedIn(ServiceState& state, const RecordedCall& call, Body body)
{
    std::string userId;
    if (grpc::Status auth = authenticate(state, call, &userId); !auth.ok())
        return auth;
    return body(userId);
}

} // namespace testservice
