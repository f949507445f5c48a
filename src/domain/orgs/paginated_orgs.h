#pragma once

#include "domain/orgs/org.h"

#include <QList>

// One page of directory organisations.
struct PaginatedOrgs {
    QList<Org> items;
    int page = 0;
    qint64 total = 0;
    int totalPages = 0;
};
