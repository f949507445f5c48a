#pragma once

#include "domain/notifications/app_notification.h"

#include <QList>

// One page of an inbox.
struct PaginatedNotifications {
    QList<AppNotification> items;
    qint64 total = 0;
    int page = 0;
    int totalPages = 0;
};
