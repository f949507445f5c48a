#pragma once

#include "documents_state.h"
#include "recorded_call.h"
#include "service_state.h"
#include "stocks_state.h"
#include "ws_scope.h"

#include <google/protobuf/repeated_ptr_field.h>
#include <google/protobuf/timestamp.pb.h>

#include <cstdint>
#include <string>

namespace testservice {

// What a handler of a workspace service works with: the caller, the
// workspace and its data, under the state's lock.
struct WorkspaceCall {
    ServiceState& state;
    ServiceState::Lock& lock;
    std::string userId;
    std::string workspaceId;
    WorkspaceStocks& stocks;
    DocumentsState& documents;
    StocksState& allStocks;

    std::string nextId(const char* prefix) { return allStocks.nextId(prefix); }

    // The user's name and e-mail as the journal shows them.
    std::pair<std::string, std::string> userNameAndEmail(const std::string& id);

    // False when one of the ids is no document of the workspace.
    bool documentsExist(const google::protobuf::RepeatedPtrField<std::string>& ids);
    // Links each document to the entity.
    void linkDocuments(const google::protobuf::RepeatedPtrField<std::string>& ids, const std::string& entityType,
                       const std::string& entityId);
    // The documents of the entity as messages.
    void addDocuments(google::protobuf::RepeatedPtrField<morlan::DocumentMessage>* out,
                      const std::string& entityType, const std::string& entityId);
};

// Runs `body(WorkspaceCall&)` for a call that carries a workspace token.
template <typename Body>
grpc::Status inWorkspaceCall(ServiceState& state, const RecordedCall& call, Body body)
{
    std::string userId;
    std::string workspaceId;
    if (grpc::Status auth = authenticateWorkspace(state, call, &userId, &workspaceId); !auth.ok())
        return auth;
    ServiceState::Lock lock = state.lock();
    StocksState& all = state.get<StocksState>(lock);
    WorkspaceCall c{state, lock, userId, workspaceId, all.workspaces[workspaceId], state.get<DocumentsState>(lock),
                    all};
    return body(c);
}

google::protobuf::Timestamp timestampOf(std::int64_t seconds);

} // namespace testservice
