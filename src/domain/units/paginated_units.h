#pragma once

#include "domain/units/unit.h"

#include <QList>

// One page of global unit sets.
struct PaginatedUnits {
    QList<Unit> items;
    int page = 0;
    int limit = 0;
    qint64 total = 0;
    int totalPages = 0;
};
