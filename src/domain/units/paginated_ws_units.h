#pragma once

#include "domain/units/ws_unit.h"

#include <QList>

// One page of a workspace's unit sets.
struct PaginatedWsUnits {
    QList<WsUnit> items;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;
};
