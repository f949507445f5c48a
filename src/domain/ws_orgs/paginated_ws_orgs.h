#pragma once

#include "domain/ws_orgs/ws_org.h"

#include <QList>

// One page of the workspace's organisations.
struct PaginatedWsOrgs {
    QList<WsOrg> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
