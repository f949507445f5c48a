#pragma once

// Workspace transfer objects to their entities.

#include "data/billing/billing_mappers.h"
#include "data/workspaces/workspace_activity_event_model.h"
#include "data/workspaces/workspace_detail_model.h"
#include "data/workspaces/workspace_invite_model.h"
#include "data/workspaces/workspace_member_model.h"
#include "domain/workspaces/workspace_audit_event.h"
#include "domain/workspaces/workspace_detail.h"
#include "domain/workspaces/workspace_invite.h"
#include "domain/workspaces/workspace_member.h"

inline WorkspaceDetail toDomain(const WorkspaceDetailModel &m) {
    WorkspaceDetail d;
    // The values are matched by position, so their order must follow the members of Workspace; two
    // flags swapped would still compile.
    d.workspace = Workspace{m.id,       m.ownerId,        m.name,      m.description, m.isActive,
                            m.isDelete, m.billingBlocked, m.createdAt, m.updatedAt};
    d.ownerEmail = m.ownerEmail;
    d.membersTotal = m.membersTotal;
    if (m.subscription)
        d.subscription = toDomain(*m.subscription);
    if (m.plan)
        d.plan = toDomain(*m.plan);
    if (m.balance)
        d.balance = toDomain(*m.balance);
    d.callerAcl = m.callerAcl;
    return d;
}

inline WorkspaceMember toDomain(const WorkspaceMemberModel &m) {
    WorkspaceMember member{m.userId, m.email, m.name, m.acl, m.joinedAt, m.online, std::nullopt};
    // An empty avatar id is treated as none, so a present one in the entity always has text.
    if (m.avatarId && !m.avatarId->isEmpty())
        member.avatarId = m.avatarId;
    return member;
}

// The workspace id and the creator are not passed on to the entity.
inline WorkspaceInvite toDomain(const WorkspaceInviteModel &m) {
    return WorkspaceInvite{m.id, m.token, m.acl, m.maxUses, m.usedCount, m.isActive, m.expiresAt, m.createdAt};
}

// The entry's own id, the workspace id and the user id are left behind; the user is told by email
// and name.
inline WorkspaceAuditEvent toDomain(const WorkspaceActivityEventModel &m) {
    return WorkspaceAuditEvent{m.action, m.reason, m.createdAt, m.userEmail, m.userName};
}
