#pragma once

#include "workspaces.pb.h"

#include <google/protobuf/timestamp.pb.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testservice {

// Workspace role bits of the test service: owner 3, assistant 2, manager 1;
// a plain member holds bit 0 (the "Member" caption of the role texts).
constexpr std::int64_t kWsOwnerAcl = std::int64_t(1) << 3;
constexpr std::int64_t kWsManageBits = (std::int64_t(1) << 3) | (std::int64_t(1) << 2) | (std::int64_t(1) << 1);
constexpr std::int64_t kWsMemberAcl = std::int64_t(1) << 0;

// One member of a workspace.
struct WorkspaceMemberRecord {
    std::string userId;
    std::int64_t acl = 0;
    google::protobuf::Timestamp joinedAt;
};

// One workspace with its members (in joining order), invitations and
// activity journal (oldest first).
struct WorkspaceRecord {
    morlan::Workspace workspace;
    std::vector<WorkspaceMemberRecord> members;
    std::vector<morlan::WorkspaceInvite> invites;
    std::vector<morlan::WorkspaceActivityEvent> journal;

    WorkspaceMemberRecord* member(const std::string& userId)
    {
        for (auto& m : members)
            if (m.userId == userId)
                return &m;
        return nullptr;
    }
};

// A workspace session the service opened with Connect, ConnectByInvite or
// CreateAndConnect, by its access token.
struct WorkspaceSessionRecord {
    std::string userId;
    std::string workspaceId;
    std::string refreshToken;
    bool ended = false; // ended by Disconnect, LogoutWs or the deletion of its workspace
};

// The data of WorkspaceService. Tests read and change it through
// ServiceState::with<WorkspaceState>.
struct WorkspaceState {
    std::chrono::seconds wsAccessTtl = std::chrono::minutes(15);

    std::map<std::string, WorkspaceRecord> byId;
    std::vector<std::string> order; // creation order
    std::map<std::string, WorkspaceSessionRecord> sessionsByAccessToken;
    // The access tokens of sessions a restart forgot: still workspace
    // tokens, of a session the service no longer knows.
    std::set<std::string> forgottenAccessTokens;
    int lastNumber = 0;

    std::string nextId(const char* prefix)
    {
        char id[48];
        std::snprintf(id, sizeof id, "%s-0000-4000-8000-%012d", prefix, ++lastNumber);
        return id;
    }

    WorkspaceRecord* find(const std::string& id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    }

    // Adds an active workspace owned by `ownerId` (its first member) and
    // returns its id.
    std::string create(const std::string& ownerId, const std::string& name, const std::string& description = {});

    // Adds a member (or changes the member's role bits).
    void addMember(const std::string& workspaceId, const std::string& userId, std::int64_t acl);

    // Forgets every open workspace session, as a restarted service would:
    // the next call with a workspace token is refused with code 21024 (not
    // taken for a call with the account's own token).
    void forgetSessions()
    {
        for (const auto& [token, session] : sessionsByAccessToken)
            forgottenAccessTokens.insert(token);
        sessionsByAccessToken.clear();
    }

    // Open (not ended) sessions of a workspace.
    int openSessions(const std::string& workspaceId) const
    {
        int n = 0;
        for (const auto& [token, s] : sessionsByAccessToken)
            n += s.workspaceId == workspaceId && !s.ended ? 1 : 0;
        return n;
    }
};

} // namespace testservice
