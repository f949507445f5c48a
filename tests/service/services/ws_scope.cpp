/*
 * Works out which workspace a recorded call acts in and builds the refusals that workspace
 * handlers share. A bearer token gets its workspace either from the WorkspaceScopes map or from a
 * session in WorkspaceState, and both live in ServiceState. The check for an ended session comes
 * before both lookups, so an ended token has no workspace even while its map entry remains.
 * authenticateWorkspace runs the whole chain: user, ended session, then scope.
 */
#include "ws_scope.h"

#include "app_error.h"
#include "jwt_helper.h"
#include "auth_state.h"
#include "workspace_caller.h"
#include "workspace_state.h"

#include <algorithm>

namespace testservice {

std::string issueWorkspaceAccessToken(ServiceState& state, const std::string& userId,
                                      const std::string& workspaceId, std::chrono::seconds ttl)
{
    const std::string token = issueAccessToken(state, userId, ttl);
    state.with<WorkspaceScopes>([&](WorkspaceScopes& s) { s.workspaceByToken[token] = workspaceId; });
    return token;
}

namespace {

// Takes the caller's lock so that scopedWorkspace can run this test and its own lookups in one
// locked section. A token counts as ended if any of three records says so: the logged-out list,
// the forgotten tokens, or a session marked ended. An unknown token gives false.
bool endedSession(ServiceState& state, ServiceState::Lock& lock, const std::string& token)
{
    const auto& loggedOut = state.get<AuthState>(lock).endedWorkspaceTokens;
    if (std::find(loggedOut.begin(), loggedOut.end(), token) != loggedOut.end())
        return true;
    const WorkspaceState& workspaces = state.get<WorkspaceState>(lock);
    if (workspaces.forgottenAccessTokens.count(token) > 0)
        return true;
    const auto it = workspaces.sessionsByAccessToken.find(token);
    return it != workspaces.sessionsByAccessToken.end() && it->second.ended;
}

} // namespace

bool workspaceSessionEnded(ServiceState& state, const RecordedCall& call)
{
    auto lock = state.lock();
    return endedSession(state, lock, bearerToken(call));
}

std::optional<std::string> scopedWorkspace(ServiceState& state, const RecordedCall& call)
{
    // A token is scoped either by a test (issueWorkspaceAccessToken) or by a
    // live session that Connect opened; an ended session is none.
    const std::string token = bearerToken(call);
    auto lock = state.lock();
    if (endedSession(state, lock, token))
        return std::nullopt;
    // A scope recorded by issueWorkspaceAccessToken wins over a session with the same token.
    const auto& scoped = state.get<WorkspaceScopes>(lock).workspaceByToken;
    if (const auto it = scoped.find(token); it != scoped.end())
        return it->second;
    const auto& sessions = state.get<WorkspaceState>(lock).sessionsByAccessToken;
    if (const auto it = sessions.find(token); it != sessions.end() && !it->second.ended)
        return it->second.workspaceId;
    return std::nullopt;
}

grpc::Status authenticateWorkspace(ServiceState& state, const RecordedCall& call, std::string* userId,
                                   std::string* workspaceId)
{
    if (grpc::Status auth = authenticate(state, call, userId); !auth.ok())
        return auth;
    // Asked before scopedWorkspace, which returns nullopt both for an ended session and for a
    // token that never had a workspace; only this order keeps the two refusals apart.
    // `workspaceId` is written only on success.
    if (workspaceSessionEnded(state, call))
        return wserr::contextGone();
    const std::optional<std::string> scoped = scopedWorkspace(state, call);
    if (!scoped)
        return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 403, "21024", "Workspace session required",
                              "Требуется подключение к рабочему пространству");
    *workspaceId = *scoped;
    return grpc::Status::OK;
}

grpc::Status otherUserRefused()
{
    return appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "20010",
                          "The user id is not the signed-in user's",
                          "Идентификатор пользователя не совпадает с текущим пользователем");
}

grpc::Status notFound(const std::string& what)
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "40400", what + " not found", "Не найдено");
}

grpc::Status invalidArgument(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "40000", en, ru);
}

} // namespace testservice
