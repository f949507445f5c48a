#pragma once

#include "domain/orgs/org_branch.h"

#include <QList>

// One page of an organisation's branches.
struct PaginatedBranches {
    QList<OrgBranch> items;
    int page = 0;
    qint64 total = 0;
    int totalPages = 0;
};
