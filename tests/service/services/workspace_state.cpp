/*
 * Creates workspaces in the in-memory state and adds or updates their members. A new workspace
 * goes into the map first and then gets its owner through the same addMember that tests may call.
 */
#include "workspace_state.h"

#include <google/protobuf/util/time_util.h>

namespace testservice {

std::string WorkspaceState::create(const std::string& ownerId, const std::string& name, const std::string& description)
{
    // The first id is 00000000-0000-4000-8000-000000000001.
    const std::string id = nextId("00000000");
    WorkspaceRecord record;
    morlan::Workspace& w = record.workspace;
    w.set_id(id);
    w.set_ownerid(ownerId);
    w.set_name(name);
    w.set_description(description);
    w.set_isactive(true);
    w.set_isdelete(false);
    w.set_billingblocked(false);
    const auto now = google::protobuf::util::TimeUtil::GetCurrentTime();
    *w.mutable_createdat() = now;
    *w.mutable_updatedat() = now;
    // Must precede addMember, which finds the workspace through byId and silently returns when it
    // is missing.
    byId[id] = std::move(record);
    order.push_back(id);
    addMember(id, ownerId, kWsOwnerAcl);
    return id;
}

void WorkspaceState::addMember(const std::string& workspaceId, const std::string& userId, std::int64_t acl)
{
    WorkspaceRecord* w = find(workspaceId);
    if (!w)
        return;
    if (WorkspaceMemberRecord* m = w->member(userId)) {
        // Replaces the mask, so 1 over 8 leaves 1.
        m->acl = acl;
        return;
    }
    w->members.push_back(
        WorkspaceMemberRecord{userId, acl, google::protobuf::util::TimeUtil::GetCurrentTime()});
}

} // namespace testservice
