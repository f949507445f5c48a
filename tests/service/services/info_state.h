/*
 * Holds two ready-made replies, filled with the default roles on construction, so that the service
 * can answer with a field as it stands.
 */
#pragma once

#include "info.pb.h"

#include <string>

namespace testservice {

// The role lists InfoService answers; tests change them through
// ServiceState::with<InfoState>.
struct InfoState {
    morlan::AclInfoResponse globalRoles;
    morlan::AclInfoResponse workspaceRoles;

    InfoState()
    {
        add(globalRoles, "root", 1);
        add(globalRoles, "admin", 2);
        add(globalRoles, "user", 3);
        add(workspaceRoles, "member", 0);
        add(workspaceRoles, "manager", 1);
        add(workspaceRoles, "assistant", 2);
        add(workspaceRoles, "owner", 3);
    }

    // Appends without looking for duplicates, so a role added twice is listed twice.
    static void add(morlan::AclInfoResponse& list, const std::string& name, std::int64_t bit)
    {
        auto* role = list.add_roles();
        role->set_name(name);
        role->set_bit(bit);
    }
};

} // namespace testservice
