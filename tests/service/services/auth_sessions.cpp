/*
 * Opens and ends sign-in sessions in AuthState, where the refresh token is the key of each
 * session.
 */
#include "auth_sessions.h"

#include "auth_state.h"
#include "jwt_helper.h"
#include "service_state.h"

namespace testservice {

morlan::TokenPairResponse openSession(ServiceState& state, const std::string& userId)
{
    auto lock = state.lock();
    auto& auth = state.get<AuthState>(lock);
    morlan::TokenPairResponse pair;
    pair.set_accesstoken(issueAccessToken(state, userId, auth.accessTtl));
    pair.set_refreshtoken(issueRefreshToken(state, userId, auth.refreshTtl));
    // The issued refresh token is the key, so a renewal can find its session by that token alone.
    auth.sessionsByRefreshToken[pair.refreshtoken()] = AuthSessionRecord{userId, pair.accesstoken()};
    return pair;
}

void endSessionsOf(ServiceState& state, const std::string& userId)
{
    auto lock = state.lock();
    auto& sessions = state.get<AuthState>(lock).sessionsByRefreshToken;
    // The map has no index by user, so each entry is checked; a user without sessions changes
    // nothing.
    std::erase_if(sessions, [&](const auto& entry) { return entry.second.userId == userId; });
}

} // namespace testservice
