#pragma once

#include "jwt_helper.h"

#include <string>

namespace testservice {

// The workspace a call of a workspace service works in. The test service
// gives every account one workspace of its own, named after the account;
// a workspace token and a global token of the same account reach the same
// data.
inline std::string workspaceIdOf(const std::string& userId) { return "ws-" + userId; }

// Runs `body(workspaceId)` for the signed-in caller; otherwise answers the
// failed status of authenticate().
template <typename Body>
grpc::Status inWorkspace(ServiceState& state, const RecordedCall& call, Body body)
{
    return asSignedIn(state, call, [&](const std::string& userId) { return body(workspaceIdOf(userId)); });
}

} // namespace testservice
