#pragma once

#include "domain/notifications/broadcast_template.h"

#include <QList>

// One page of broadcast templates.
struct PaginatedBroadcastTemplates {
    QList<BroadcastTemplate> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
