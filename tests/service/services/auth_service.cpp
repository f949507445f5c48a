/*
 * Answers sign-in, registration, e-mail code, session and OAuth calls from the accounts, codes and
 * tokens held in ServiceState. The methods hand m_host.serve() a handler that works on this data
 * under the state's one mutex, with refusals built by small helpers. They feed one another through
 * AuthState: Register leaves a code for VerifyEmail, and OAuthStart leaves a state for
 * OAuthComplete. Login, RefreshToken and OAuthComplete get their token pair from openSession(),
 * while the sign-out methods and ValidAccessToken run inside asSignedIn(). E-mail addresses are
 * normalised before they are compared or used as keys.
 */
#include "auth_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "auth_sessions.h"
#include "auth_state.h"
#include "workspace_state.h"
#include "jwt_helper.h"
#include "legal_state.h"
#include "service_host.h"
#include "user_service_state.h"
#include "service_text.h"

#include <google/protobuf/util/time_util.h>

#include <algorithm>
#include <cctype>

namespace testservice {

namespace {

// Keeps letters, digits and the four marks - _ . ~ and writes each other byte as % with two hex
// digits. For ':' (0x3A), c >> 4 picks '3' and c & 15 picks 'A', which gives %3A. UTF-8 text is
// encoded byte by byte.
std::string percentEncoded(const std::string& in)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char is not a valid argument for std::isalnum and would give a
    // negative index into hex.
    for (unsigned char c : in) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

using google::protobuf::util::TimeUtil;

// Trims blanks and line breaks at both ends and passes the rest through lower(), so that one
// address typed in different ways gives one key. For " a@b " first is 1 and last is 3, so three
// characters are kept. Input of blanks alone gives an empty string.
std::string normalizeEmail(const std::string& email)
{
    const auto first = email.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = email.find_last_not_of(" \t\r\n");
    return lower(email.substr(first, last - first + 1));
}

// Login gives this one answer for an unknown address, an account without a password and a wrong
// password, so the caller cannot tell which of them applied.
grpc::Status wrongCredentials()
{
    return appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20001", "Wrong e-mail or password",
                          "Неверный e-mail или пароль");
}

grpc::Status invalidRefreshToken()
{
    return appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20002", "Invalid session",
                          "Сессия недействительна");
}

// Has its own reason, 20004 instead of 20002, so a client can tell a session that ran out from a
// token that is not accepted at all.
grpc::Status refreshTokenExpired()
{
    return appErrorStatus(grpc::StatusCode::UNAUTHENTICATED, 401, "20004", "Session expired", "Сессия истекла");
}

grpc::Status accountBlocked()
{
    return appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "20007", "The account is blocked",
                          "Учётная запись заблокирована");
}

grpc::Status emailNotVerified()
{
    return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 403, "21005",
                          "The e-mail address is not verified", "Адрес e-mail не подтверждён");
}

grpc::Status badRequest(const std::string& reason, const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, reason, en, ru);
}

// Scans the accounts and normalises both sides, so callers may pass the address as typed or
// already normalised. The pointer refers into accounts.byId, so use it only while the state lock
// is held; nullptr means that no account has the address.
UserAccount* findByEmail(UserAccounts& accounts, const std::string& email)
{
    const std::string wanted = normalizeEmail(email);
    for (auto& [id, account] : accounts.byId) {
        if (normalizeEmail(account.user.email()) == wanted)
            return &account;
    }
    return nullptr;
}

// Any value other than "en", an empty one included, becomes "ru".
std::string languageOf(const std::string& language)
{
    return language == "en" ? "en" : "ru";
}

// The acceptance must name the current bundle and accept each of its
// documents other than the cookie notice, in their current versions.
bool acceptsCurrentBundle(const morlan::LegalAcceptance& legal, const morlan::LegalBundleResponse& bundle)
{
    // The match is exact: accepting version 1 of the bundle is refused once version 2 is current,
    // even if the documents in it stayed the same.
    if (legal.bundleid() != bundle.bundleid() || legal.bundleversion() != bundle.version())
        return false;
    for (const auto& doc : bundle.documents()) {
        if (doc.kind() == "cookie")
            continue;
        // The order of the items does not matter, and extra or repeated ones are ignored. A
        // document at version 3 needs an item of its kind at version 3; an item at version 2 does
        // not count.
        const bool accepted = std::any_of(legal.items().begin(), legal.items().end(), [&](const auto& item) {
            return item.kind() == doc.kind() && item.version() == doc.version();
        });
        if (!accepted)
            return false;
    }
    return true;
}

// Mails a new code of `kind` to `email` and keeps it in `codes`.
void mailCode(AuthState& auth, std::map<std::string, std::string>& codes, const char* kind, const std::string& email,
              const std::string& language)
{
    const std::string code = auth.nextCode();
    // Replaces an earlier code for the same address, so only the newest mail of a kind works.
    codes[email] = code;
    auth.mails.push_back(SentMail{kind, email, languageOf(language), code});
    // The callback runs while the calling handler holds the state lock, so a slow one holds up
    // every other user of the state.
    if (auth.onMail)
        auth.onMail(auth.mails.back());
}

// An account made by an OAuth sign-in: verified, without a password.
std::string addOAuthAccount(UserAccounts& accounts, const OAuthIdentity& identity)
{
    const std::string id = accounts.add(normalizeEmail(identity.email), identity.name, "");
    accounts.find(id)->user.set_haspassword(false);
    return id;
}

} // namespace

AuthService::AuthService(ServiceHost& host)
    : HostedService(host)
{
}

// The caller owns the service; the host it is given supplies the state, call log and faults that
// the services share.
std::unique_ptr<grpc::Service> makeAuthService(ServiceHost& host)
{
    return std::make_unique<AuthService>(host);
}

// The password is checked before the blocked and unverified states, so only a caller who knows the
// password learns about those. The sign-in time is set and a session opened only after all three
// checks have passed.
grpc::ServerUnaryReactor* AuthService::Login(grpc::CallbackServerContext* ctx, const morlan::LoginRequest* request,
                                             morlan::TokenPairResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/Login", request, response,
                        [this](const morlan::LoginRequest& in, morlan::TokenPairResponse& out, const RecordedCall&) {
                            ServiceState& state = m_host.state();
                            // Held until the handler returns, so the account found stays valid and
                            // unchanged up to the opening of its session. The mutex is recursive,
                            // so code called from here may lock the state again.
                            auto lock = state.lock();
                            auto& accounts = state.get<UserAccounts>(lock);
                            UserAccount* account = findByEmail(accounts, in.email());
                            // An account without a password is refused before the comparison,
                            // because an empty password in the request would otherwise equal the
                            // empty stored one.
                            if (!account || account->password.empty() || account->password != in.password())
                                return wrongCredentials();
                            if (account->user.blocked())
                                return accountBlocked();
                            if (!account->user.vemail())
                                return emailNotVerified();
                            *account->user.mutable_lastloginat() = TimeUtil::GetCurrentTime();
                            out = openSession(state, account->user.id());
                            return grpc::Status::OK;
                        });
}

// All checks come before the first change, so a refused registration leaves no account and mails
// no code. Success returns just the new id and opens no session: Login refuses the account until
// VerifyEmail has confirmed the address.
grpc::ServerUnaryReactor* AuthService::Register(grpc::CallbackServerContext* ctx,
                                                const morlan::RegisterRequest* request,
                                                morlan::UserIdResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.AuthService/Register", request, response,
        [this](const morlan::RegisterRequest& in, morlan::UserIdResponse& out, const RecordedCall&) {
            ServiceState& state = m_host.state();
            auto lock = state.lock();
            auto& accounts = state.get<UserAccounts>(lock);
            auto& auth = state.get<AuthState>(lock);
            const std::string email = normalizeEmail(in.email());
            // Only the presence of '@' is required, so "a@b" passes while an empty address is
            // refused.
            if (email.find('@') == std::string::npos)
                return badRequest("21003", "Invalid e-mail address", "Неверный адрес e-mail");
            if (in.password().size() < 8)
                return badRequest("21002", "The password is too short", "Пароль слишком короткий");
            // The presence test comes first, so a request without an acceptance gets the same
            // refusal as one that names outdated terms.
            if (!in.has_legal() || !acceptsCurrentBundle(in.legal(), state.get<LegalState>(lock).bundle))
                return badRequest("21010", "The current terms must be accepted", "Необходимо принять текущие условия");
            if (findByEmail(accounts, email))
                return appErrorStatus(grpc::StatusCode::ALREADY_EXISTS, 409, "21001", "The e-mail address is taken",
                                      "Адрес e-mail уже занят");

            const std::string id = accounts.add(email, in.name(), in.password());
            morlan::User& user = accounts.find(id)->user;
            // The OAuth path uses the same accounts.add() and keeps its accounts verified, so the
            // verified mark is taken off here for accounts that must still confirm their address.
            user.set_vemail(false);
            user.clear_vemailat();
            // Stored under the normalised address, the same key that VerifyEmail looks up.
            mailCode(auth, auth.verificationCodes, "verification", email, in.language());
            out.set_id(id);
            return grpc::Status::OK;
        });
}

// A refresh token must both verify as a token of type "refresh" and belong to a stored session. It
// works once: the session is removed on renewal and on expiry, so the same token sent again is
// answered as invalid.
grpc::ServerUnaryReactor* AuthService::RefreshToken(grpc::CallbackServerContext* ctx,
                                                    const morlan::RefreshTokenRequest* request,
                                                    morlan::TokenPairResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.AuthService/RefreshToken", request, response,
        [this](const morlan::RefreshTokenRequest& in, morlan::TokenPairResponse& out, const RecordedCall&) {
            ServiceState& state = m_host.state();
            auto lock = state.lock();
            auto& auth = state.get<AuthState>(lock);
            const std::string key = state.get<TokenKeys>(lock).secret;
            const auto claims = JwtHelper(key).verify(in.refreshtoken());
            auto session = auth.sessionsByRefreshToken.find(in.refreshtoken());
            // The claims are tested before they are read, and an access token fails here by its
            // type even when its signature is good. Passing this line also means that session can
            // be dereferenced below.
            if (!claims || claims->type != "refresh" || session == auth.sessionsByRefreshToken.end())
                return invalidRefreshToken();
            // The token has expired from the very second it names: with expiresAt at 100, time 99
            // passes and time 100 is refused.
            if (claims->expiresAt <= nowSeconds()) {
                // With the session gone, a second try with this token gets the invalid answer,
                // 20002, instead of the expired one.
                auth.sessionsByRefreshToken.erase(session);
                return refreshTokenExpired();
            }
            // Copied out, since the erase below destroys the session that holds it.
            const std::string userId = session->second.userId;
            // The refresh token is used up: the new pair replaces it.
            auth.sessionsByRefreshToken.erase(session);
            const UserAccount* account = state.get<UserAccounts>(lock).find(userId);
            // The account checks follow the erase, so a session whose account is gone or blocked
            // is ended together with the refusal, and unblocking the account does not bring it
            // back.
            if (!account)
                return invalidRefreshToken();
            if (account->user.blocked())
                return accountBlocked();
            out = openSession(state, userId);
            return grpc::Status::OK;
        });
}

// Confirms an address with the code last mailed to it, after which Login lets the account in. No
// session is opened here.
grpc::ServerUnaryReactor* AuthService::VerifyEmail(grpc::CallbackServerContext* ctx,
                                                   const morlan::VerifyEmailRequest* request,
                                                   morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/VerifyEmail", request, response,
                        [this](const morlan::VerifyEmailRequest& in, morlan::MessageResponse& out,
                               const RecordedCall&) {
                            ServiceState& state = m_host.state();
                            auto lock = state.lock();
                            auto& auth = state.get<AuthState>(lock);
                            const std::string email = normalizeEmail(in.email());
                            UserAccount* account = findByEmail(state.get<UserAccounts>(lock), email);
                            const auto code = auth.verificationCodes.find(email);
                            // An unknown address, an address with no code waiting and a wrong code
                            // share one answer. A wrong code leaves the stored one in place, so
                            // the user can try again.
                            if (!account || code == auth.verificationCodes.end() || code->second != in.code())
                                return badRequest("21006", "Wrong verification code", "Неверный код подтверждения");
                            // A code works once: sending it again after success finds no entry and
                            // gets the 21006 answer.
                            auth.verificationCodes.erase(code);
                            account->user.set_vemail(true);
                            *account->user.mutable_vemailat() = TimeUtil::GetCurrentTime();
                            out.set_message("E-mail verified");
                            return grpc::Status::OK;
                        });
}

// Mails a code only to an account that exists and is still unverified. The new code replaces the
// one from Register, so the code in the earlier mail stops working.
grpc::ServerUnaryReactor* AuthService::ResendVerificationEmail(grpc::CallbackServerContext* ctx,
                                                               const morlan::ResendVerificationEmailRequest* request,
                                                               morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/ResendVerificationEmail", request, response,
                        [this](const morlan::ResendVerificationEmailRequest& in, morlan::MessageResponse& out,
                               const RecordedCall&) {
                            ServiceState& state = m_host.state();
                            auto lock = state.lock();
                            auto& auth = state.get<AuthState>(lock);
                            const std::string email = normalizeEmail(in.email());
                            const UserAccount* account = findByEmail(state.get<UserAccounts>(lock), email);
                            // Nothing tells a caller whether an address is registered.
                            if (account && !account->user.vemail())
                                mailCode(auth, auth.verificationCodes, "verification", email, in.language());
                            out.set_message("Sent");
                            return grpc::Status::OK;
                        });
}

// Keeps its codes in resetCodes, apart from the verification codes, so both kinds can wait for one
// address and neither is accepted as the other. An unverified account gets a reset code too, and
// an unknown address gets the same "Sent" answer but no mail.
grpc::ServerUnaryReactor* AuthService::RequestPasswordReset(grpc::CallbackServerContext* ctx,
                                                            const morlan::RequestPasswordResetRequest* request,
                                                            morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/RequestPasswordReset", request, response,
                        [this](const morlan::RequestPasswordResetRequest& in, morlan::MessageResponse& out,
                               const RecordedCall&) {
                            ServiceState& state = m_host.state();
                            auto lock = state.lock();
                            auto& auth = state.get<AuthState>(lock);
                            const std::string email = normalizeEmail(in.email());
                            if (findByEmail(state.get<UserAccounts>(lock), email))
                                mailCode(auth, auth.resetCodes, "password_reset", email, in.language());
                            out.set_message("Sent");
                            return grpc::Status::OK;
                        });
}

// Ends the session that the caller's access token belongs to; other sessions of the same user
// stay. RefreshToken needs the stored entry, so the refresh token of the ended session stops
// working as well.
grpc::ServerUnaryReactor* AuthService::Logout(grpc::CallbackServerContext* ctx, const morlan::LogoutRequest* request,
                                              morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/Logout", request, response,
                        [this](const morlan::LogoutRequest&, morlan::MessageResponse& out, const RecordedCall& call) {
                            return asSignedIn(m_host.state(), call, [&](const std::string&) {
                                const std::string token = bearerToken(call);
                                m_host.state().with<AuthState>([&](AuthState& auth) {
                                    // Sessions are keyed by refresh token while the call brings
                                    // the access token, so every entry has to be looked at.
                                    std::erase_if(auth.sessionsByRefreshToken,
                                                  [&](const auto& e) { return e.second.accessToken == token; });
                                });
                                out.set_message("Signed out");
                                return grpc::Status::OK;
                            });
                        });
}

// Ends the workspace session tied to the bearer token and leaves the refresh sessions in AuthState
// alone, unlike Logout.
grpc::ServerUnaryReactor* AuthService::LogoutWs(grpc::CallbackServerContext* ctx,
                                                const morlan::LogoutWsRequest* request,
                                                morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/LogoutWs", request, response,
                        [this](const morlan::LogoutWsRequest&, morlan::MessageResponse& out, const RecordedCall& call) {
                            return asSignedIn(m_host.state(), call, [&](const std::string&) {
                                const std::string token = bearerToken(call);
                                // The token is noted even when no workspace session is stored for
                                // it, so the list has one entry for each successful call, repeats
                                // included.
                                m_host.state().with<AuthState>(
                                    [&](AuthState& auth) { auth.endedWorkspaceTokens.push_back(token); });
                                m_host.state().with<WorkspaceState>([&](WorkspaceState& w) {
                                    // The entry is marked and not erased, so a later lookup can
                                    // still find the session and see that it has ended.
                                    if (const auto it = w.sessionsByAccessToken.find(token);
                                        it != w.sessionsByAccessToken.end())
                                        it->second.ended = true;
                                });
                                out.set_message("Workspace session ended");
                                return grpc::Status::OK;
                            });
                        });
}

// For a caller that asSignedIn() lets through, a missing or blocked account is reported as ok =
// false with an OK status, not as an error.
grpc::ServerUnaryReactor* AuthService::ValidAccessToken(grpc::CallbackServerContext* ctx,
                                                        const morlan::ValidAccessTokenRequest* request,
                                                        morlan::ValidTokenResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/ValidAccessToken", request, response,
                        [this](const morlan::ValidAccessTokenRequest&, morlan::ValidTokenResponse& out,
                               const RecordedCall& call) {
                            return asSignedIn(m_host.state(), call, [&](const std::string& userId) {
                                const bool ok = m_host.state().with<UserAccounts>([&](UserAccounts& accounts) {
                                    const UserAccount* account = accounts.find(userId);
                                    return account && !account->user.blocked();
                                });
                                out.set_ok(ok);
                                return grpc::Status::OK;
                            });
                        });
}

// Begins a sign-in by storing a new state and returning it both inside the authorize URL and on
// its own. OAuthComplete later accepts only a state stored here.
grpc::ServerUnaryReactor* AuthService::OAuthStart(grpc::CallbackServerContext* ctx,
                                                  const morlan::OAuthStartRequest* request,
                                                  morlan::OAuthStartResponse* response)
{
    return m_host.serve(ctx, "/morlan.AuthService/OAuthStart", request, response,
                        [this](const morlan::OAuthStartRequest& in, morlan::OAuthStartResponse& out,
                               const RecordedCall&) {
                            // Checked first, because the name becomes part of the authorize URL
                            // and is stored with the state.
                            if (in.provider() != "yandex" && in.provider() != "vk")
                                return badRequest("21030", "Unknown sign-in provider", "Неизвестный провайдер входа");
                            std::string origin;
                            const std::string state = m_host.state().with<AuthState>([&](AuthState& auth) {
                                const std::string s = auth.nextId("state-");
                                // Remembers which provider the state was made for, so that a state
                                // begun with "vk" is refused when completed as "yandex".
                                auth.oauthStates[s] = in.provider();
                                // Copied out under the lock, so the URL can be built after the
                                // lock is released.
                                origin = auth.oauthProviderOrigin;
                                return s;
                            });
                            // With an origin set, the provider becomes the first path segment, and
                            // percentEncoded() keeps a '?' or '&' inside the redirect address from
                            // being read as part of the outer query.
                            if (origin.empty())
                                out.set_authorizeurl("https://oauth." + in.provider() + ".test/authorize?state=" + state +
                                                     "&redirect_uri=" + in.redirecturi());
                            else
                                out.set_authorizeurl(origin + "/" + in.provider() + "/authorize?state=" + state +
                                                     "&redirect_uri=" + percentEncoded(in.redirecturi()));
                            out.set_state(state);
                            return grpc::Status::OK;
                        });
}

// Two ways in lead to one identity: a pending id from an earlier call that still lacked the legal
// terms, or a state and code from the provider. The common part then finds or makes the account
// and opens a session. A new address without accepted terms gets no account yet, only a pending id
// to come back with.
grpc::ServerUnaryReactor* AuthService::OAuthComplete(grpc::CallbackServerContext* ctx,
                                                     const morlan::OAuthCompleteRequest* request,
                                                     morlan::OAuthCompleteResponse* response)
{
    return m_host.serve(
        ctx, "/morlan.AuthService/OAuthComplete", request, response,
        [this](const morlan::OAuthCompleteRequest& in, morlan::OAuthCompleteResponse& out, const RecordedCall&) {
            ServiceState& state = m_host.state();
            auto lock = state.lock();
            auto& auth = state.get<AuthState>(lock);
            auto& accounts = state.get<UserAccounts>(lock);
            const auto& bundle = state.get<LegalState>(lock).bundle;

            OAuthIdentity identity;
            if (in.has_pendingid() && !in.pendingid().empty()) {
                // The legal step of a sign-in that made no account yet.
                auto pending = auth.oauthPending.find(in.pendingid());
                // An entry holds the provider first and the identity second; the provider must be
                // the one the sign-in began with.
                if (pending == auth.oauthPending.end() || pending->second.first != in.provider())
                    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "21033", "The sign-in has expired",
                                          "Вход устарел, начните заново");
                // Checked before the entry is erased, so a refusal here leaves the pending id
                // usable for another try.
                if (!in.has_legal() || !acceptsCurrentBundle(in.legal(), bundle))
                    return badRequest("21010", "The current terms must be accepted",
                                      "Необходимо принять текущие условия");
                // Copied before the erase destroys the entry.
                identity = pending->second.second;
                auth.oauthPending.erase(pending);
            } else {
                // Both lookups come before both erases, so a refused code leaves the state in
                // place for another try, while success uses up the two together.
                auto started = auth.oauthStates.find(in.state());
                if (started == auth.oauthStates.end() || started->second != in.provider())
                    return badRequest("21031", "The sign-in state does not match", "Состояние входа не совпадает");
                // Codes are keyed by provider and code: "vk" with code "abc" is looked up as
                // "vk:abc", so a code of one provider is not found for the other.
                auto known = auth.oauthCodes.find(in.provider() + ":" + in.code());
                if (known == auth.oauthCodes.end())
                    return badRequest("21032", "The provider refused the sign-in", "Провайдер отклонил вход");
                identity = known->second;
                auth.oauthStates.erase(started);
                auth.oauthCodes.erase(known);
            }

            // An identity whose address already has an account signs in to that account, and the
            // legal terms are not asked for again.
            UserAccount* account = findByEmail(accounts, identity.email);
            if (!account) {
                // After the pending step this condition is false: the same acceptance has just
                // passed against the same bundle, and the lock has been held since.
                if (!in.has_legal() || !acceptsCurrentBundle(in.legal(), bundle)) {
                    const std::string pendingId = auth.nextId("pending-");
                    // The identity has to be kept here, because the state and code that led to it
                    // are used up and cannot be sent again.
                    auth.oauthPending[pendingId] = {in.provider(), identity};
                    out.set_needslegal(true);
                    out.set_pendingid(pendingId);
                    out.set_accesstoken("");
                    out.set_refreshtoken("");
                    // Missing terms are not an error: the call succeeds with needslegal set, and
                    // no account or session has been made.
                    return grpc::Status::OK;
                }
                account = accounts.find(addOAuthAccount(accounts, identity));
            }
            // By now the state and code, or the pending id, are used up, so a blocked user has to
            // begin the sign-in anew after being unblocked.
            if (account->user.blocked())
                return accountBlocked();
            *account->user.mutable_lastloginat() = TimeUtil::GetCurrentTime();
            // openSession() fills the response type of Login, so the two tokens are copied over
            // into this method's own response.
            const morlan::TokenPairResponse pair = openSession(state, account->user.id());
            out.set_needslegal(false);
            out.set_pendingid("");
            out.set_accesstoken(pair.accesstoken());
            out.set_refreshtoken(pair.refreshtoken());
            return grpc::Status::OK;
        });
}

} // namespace testservice
