/*
 * Carries a page of notifications with its paging numbers, which fromProto takes from the reply
 * instead of counting items.
 */
#pragma once

#include "data/notifications/notification_model.h"

#include <QList>

namespace morlan {
class NotificationsListResponse;
}

// One page of a paged list.
struct NotificationsListDto {
    QList<NotificationModel> notifications;
    qint64 total = 0;
    int page = 0;
    int limit = 0;
    int totalPages = 0;

    static NotificationsListDto fromProto(const morlan::NotificationsListResponse &reply);
};
