#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testservice {

// A mail the service would have sent; tests read the codes from here.
struct SentMail {
    std::string kind;     // "verification" or "password_reset"
    std::string email;
    std::string language; // "en" or "ru", as the request gave it
    std::string code;
};

// One signed-in session: the refresh token that renews it and the access
// token issued with it.
struct AuthSessionRecord {
    std::string userId;
    std::string accessToken;
};

// Who a faked OAuth provider says the user is, for one authorization code.
struct OAuthIdentity {
    std::string email;
    std::string name;
};

// The data of AuthService: sessions, codes sent by mail, and the faked
// OAuth providers. Tests read and change it through
// ServiceState::with<AuthState>.
struct AuthState {
    std::chrono::seconds accessTtl = std::chrono::minutes(15);
    std::chrono::seconds refreshTtl = std::chrono::hours(24 * 30);

    std::map<std::string, AuthSessionRecord> sessionsByRefreshToken;
    std::map<std::string, std::string> verificationCodes; // e-mail (lower case) -> code
    std::map<std::string, std::string> resetCodes;        // e-mail (lower case) -> code
    std::vector<SentMail> mails;
    // Told of every mail as it is sent (the program prints the codes, since
    // no mail leaves the machine); called under the state's lock.
    std::function<void(const SentMail&)> onMail;
    std::vector<std::string> endedWorkspaceTokens;       // tokens that LogoutWs ended

    // OAuth: codes the faked provider hands out (tests add them), the states
    // of started sign-ins, and sign-ins waiting for the legal step.
    std::map<std::string, OAuthIdentity> oauthCodes;     // "<provider>:<code>" -> identity
    std::map<std::string, std::string> oauthStates;      // state -> provider
    std::map<std::string, std::pair<std::string, OAuthIdentity>> oauthPending; // id -> (provider, identity)
    // The loopback provider pages ("http://127.0.0.1:PORT", see
    // FakeOAuthProvider) and who each provider says the user is there.
    std::string oauthProviderOrigin;
    std::map<std::string, OAuthIdentity> oauthIdentities; // provider -> identity

    int lastNumber = 0;
    std::string nextCode() { return std::to_string(100000 + (++lastNumber * 7919) % 900000); }
    std::string nextId(const char* prefix) { return prefix + std::to_string(++lastNumber); }

    // Adds an authorization code of a faked provider ("yandex", "vk").
    void addOAuthCode(const std::string& provider, const std::string& code, OAuthIdentity identity)
    {
        oauthCodes[provider + ":" + code] = std::move(identity);
    }

    // Sessions of a user still open.
    int openSessions(const std::string& userId) const
    {
        int n = 0;
        for (const auto& [token, session] : sessionsByRefreshToken)
            n += session.userId == userId ? 1 : 0;
        return n;
    }
};

} // namespace testservice
