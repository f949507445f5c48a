/*
 * One page of a workspace's members, with the totals needed for paging.
 */
#pragma once

#include "domain/workspaces/workspace_member.h"

#include <QList>

struct PaginatedMembers {
    QList<WorkspaceMember> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
