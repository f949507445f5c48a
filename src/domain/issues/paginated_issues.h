#pragma once

#include "domain/issues/user_issue.h"

#include <QList>

// One page of issues.
struct PaginatedIssues {
    QList<UserIssue> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
