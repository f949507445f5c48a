#pragma once

#include "domain/workspaces/workspace_invite.h"

#include <QList>

// The invitations of a workspace (the page's totals are not kept).
struct PaginatedInvites {
    QList<WorkspaceInvite> items;
};
