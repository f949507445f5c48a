/*
 * Pairs a list of broadcasts with paging counters that start at zero.
 */
#pragma once

#include "domain/notifications/notification_broadcast.h"

#include <QList>

// One page of broadcasts.
struct PaginatedBroadcasts {
    QList<NotificationBroadcast> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
