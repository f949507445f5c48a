/*
 * Gives workspace handlers the display data of a user and the documents tied to an entity.
 * Document lookups, links and listings are all narrowed to the workspaceId of the call, and they
 * rely on the state lock the call already holds.
 */
#include "workspace_call.h"

#include "jwt_helper.h"
#include "user_service_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

std::pair<std::string, std::string> WorkspaceCall::userNameAndEmail(const std::string& id)
{
    const UserAccount* account = state.get<UserAccounts>(lock).find(id);
    if (!account)
        return {id, {}};
    return {account->user.name(), account->user.email()};
}

bool WorkspaceCall::documentsExist(const google::protobuf::RepeatedPtrField<std::string>& ids)
{
    // An empty list passes. linkDocuments() does not test the ids itself, so a handler asks here
    // first.
    for (const std::string& id : ids)
        if (!documents.find(workspaceId, id))
            return false;
    return true;
}

void WorkspaceCall::linkDocuments(const google::protobuf::RepeatedPtrField<std::string>& ids,
                                  const std::string& entityType, const std::string& entityId)
{
    for (const std::string& id : ids)
        documents.link(workspaceId, id, entityType, entityId, userId, nowSeconds());
}

void WorkspaceCall::addDocuments(google::protobuf::RepeatedPtrField<morlan::DocumentMessage>* out,
                                 const std::string& entityType, const std::string& entityId)
{
    // An entity without an id gets no documents added.
    if (entityId.empty())
        return;
    for (const StoredDocument* d : documents.linkedTo(workspaceId, entityType, entityId))
        *out->Add() = d->meta;
}

google::protobuf::Timestamp timestampOf(std::int64_t seconds)
{
    return google::protobuf::util::TimeUtil::SecondsToTimestamp(seconds);
}

} // namespace testservice
