#pragma once

#include "recorded_call.h"
#include "service_state.h"
#include "workspace_caller.h"
#include "workspace_scope.h"
#include "workspace_state.h"

#include <grpcpp/support/status.h>

#include <initializer_list>
#include <string>

namespace testservice {

// Whether a method only reads (every member may call it).
inline bool isReadMethod(const std::string& method, std::initializer_list<const char*> readers)
{
    for (const char* r : readers)
        if (method == r)
            return true;
    return false;
}

// Changing a workspace's own directories needs the owner, assistant or
// manager role. A workspace the service does not keep (the account's own,
// of tests that scope tokens by hand) has no roles to check.
inline grpc::Status checkWorkspaceWriter(ServiceState& state, const RecordedCall& call)
{
    return asSignedIn(state, call, [&](const std::string& userId) {
        if (workspaceSessionEnded(state, call))
            return wserr::contextGone();
        const std::string ws = scopedWorkspace(state, call).value_or(workspaceIdOf(userId));
        auto lock = state.lock();
        WorkspaceRecord* record = state.get<WorkspaceState>(lock).find(ws);
        if (record == nullptr)
            return grpc::Status::OK;
        const WorkspaceMemberRecord* member = record->member(userId);
        return member == nullptr || (member->acl & kWsManageBits) != 0 ? grpc::Status::OK : wserr::forbidden();
    });
}

} // namespace testservice
