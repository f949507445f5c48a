/*
 * One page of workspace details, with the totals needed for paging.
 */
#pragma once

#include "domain/workspaces/workspace_detail.h"

#include <QList>

struct PaginatedWorkspaceDetails {
    QList<WorkspaceDetail> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
