#pragma once

#include "recorded_call.h"
#include "service_state.h"

#include <grpcpp/support/status.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace testservice {

// Which workspace an access token was issued for. A workspace access token
// is an ordinary access token of the user that is also recorded here.
struct WorkspaceScopes {
    std::map<std::string, std::string> workspaceByToken;
};

// An access token of the user, scoped to the workspace.
std::string issueWorkspaceAccessToken(ServiceState& state, const std::string& userId,
                                      const std::string& workspaceId,
                                      std::chrono::seconds ttl = std::chrono::minutes(15));

// The workspace the call's token was issued for, if any; none for a token
// whose workspace session has ended.
std::optional<std::string> scopedWorkspace(ServiceState& state, const RecordedCall& call);

// Whether the call's token belongs to a workspace session that has ended
// (Disconnect, LogoutWs, the workspace deleted): every workspace-scoped call
// with it is refused with 21024 (wserr::contextGone), as the service does.
bool workspaceSessionEnded(ServiceState& state, const RecordedCall& call);

// The signed-in user and the workspace of the call's token. A valid token
// without a workspace is answered with the workspace-session code 21024.
grpc::Status authenticateWorkspace(ServiceState& state, const RecordedCall& call, std::string* userId,
                                   std::string* workspaceId);

// The refusal of an operation that names another user than the signed-in
// one (the client passes the user id, only the service can check it).
grpc::Status otherUserRefused();

// Checks `claimed` against the signed-in user.
inline grpc::Status checkSameUser(const std::string& claimed, const std::string& signedIn)
{
    return claimed == signedIn ? grpc::Status::OK : otherUserRefused();
}

grpc::Status notFound(const std::string& what);
grpc::Status invalidArgument(const std::string& en, const std::string& ru);

} // namespace testservice
