#pragma once

#include "jwt_helper.h"
#include "workspace_caller.h"
#include "ws_scope.h"

#include <string>

namespace testservice {

// The workspace a call of a workspace service works in: the one its token
// was issued for (a session opened by Connect); for a global token, the
// account's own workspace, named after the account.
inline std::string workspaceIdOf(const std::string& userId) { return "ws-" + userId; }

// Runs `body(workspaceId)` for the signed-in caller; otherwise answers the
// failed status of authenticate().
template <typename Body>
grpc::Status inWorkspace(ServiceState& state, const RecordedCall& call, Body body)
{
    return asSignedIn(state, call, [&](const std::string& userId) {
        if (workspaceSessionEnded(state, call))
            return wserr::contextGone();
        return body(scopedWorkspace(state, call).value_or(workspaceIdOf(userId)));
    });
}

} // namespace testservice
