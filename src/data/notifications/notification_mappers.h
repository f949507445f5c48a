#pragma once

// Transfer objects of the notification and broadcast operations to their
// entities.

#include "data/notifications/broadcast_recipients_list_dto.h"
#include "data/notifications/broadcast_templates_list_dto.h"
#include "data/notifications/broadcasts_list_dto.h"
#include "data/notifications/notifications_list_dto.h"
#include "domain/notifications/paginated_broadcast_recipients.h"
#include "domain/notifications/paginated_broadcast_templates.h"
#include "domain/notifications/paginated_broadcasts.h"
#include "domain/notifications/paginated_notifications.h"

// Nineteen values in positional order, most of them strings: a new field must go in at the same
// place here as in AppNotification, or later values may shift unnoticed.
inline AppNotification toDomain(const NotificationModel &m) {
    return AppNotification{m.id,         m.type,          m.audience,      m.workspaceId, m.entityType,
                           m.entityId,   m.actorUserId,   m.actorEmail,    m.title,       m.body,
                           m.isActive,   m.resolvedBy,    m.resolvedEmail, m.resolvedAt,  m.createdAt,
                           m.readAt,     m.language,      m.recipientUserId, m.recipientEmail};
}

// The entity names the creator by email; `createdBy`, `templateId` and `sentAt` are among the
// values it does not receive.
inline NotificationBroadcast toDomain(const BroadcastModel &m) {
    return NotificationBroadcast{m.id,        m.title,          m.body,           m.bodyFormat,
                                 m.target,    m.userIds,        m.sendAt,         m.status,
                                 m.createdByEmail, m.recipientCount, m.platforms, m.version};
}

inline BroadcastTemplate toDomain(const BroadcastTemplateModel &m) {
    return BroadcastTemplate{m.id, m.name, m.title, m.body, m.target, m.updatedAt, m.platforms, m.version};
}

// `Page` cannot be deduced from the arguments, so callers name it; `Items` can.
template <typename Page, typename Items>
Page pageToDomain(const Items &items, qint64 total, int page, int totalPages) {
    Page p;
    p.items.reserve(items.size());
    for (const auto &item : items)
        p.items.append(toDomain(item));
    p.total = total;
    p.page = page;
    p.totalPages = totalPages;
    return p;
}

inline PaginatedNotifications toDomain(const NotificationsListDto &d) {
    return pageToDomain<PaginatedNotifications>(d.notifications, d.total, d.page, d.totalPages);
}

inline PaginatedBroadcasts toDomain(const BroadcastsListDto &d) {
    return pageToDomain<PaginatedBroadcasts>(d.broadcasts, d.total, d.page, d.totalPages);
}

inline PaginatedBroadcastTemplates toDomain(const BroadcastTemplatesListDto &d) {
    return pageToDomain<PaginatedBroadcastTemplates>(d.templates, d.total, d.page, d.totalPages);
}

// `page` is not passed on here, unlike in the other lists.
inline PaginatedBroadcastRecipients toDomain(const BroadcastRecipientsListDto &d) {
    return PaginatedBroadcastRecipients{d.users, d.total, d.totalPages};
}
