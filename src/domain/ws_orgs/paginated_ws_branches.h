#pragma once

#include "domain/ws_orgs/ws_org_branch.h"

#include <QList>

// One page of a workspace organisation's branches.
struct PaginatedWsBranches {
    QList<WsOrgBranch> items;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;
};
