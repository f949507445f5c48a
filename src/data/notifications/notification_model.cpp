/*
 * Turns a notification message into plain Qt values. Unlike the broadcast models it needs no
 * language entries: title and body are single strings, with `language` beside them.
 */
#include "data/notifications/notification_model.h"

#include "data/dto_dates.h"

#include "notifications.pb.h"

// Strings are converted from UTF-8, and an empty one becomes an empty QString rather than a
// missing value.
NotificationModel NotificationModel::fromProto(const morlan::Notification &n) {
    NotificationModel m;
    m.id = QString::fromStdString(n.id());
    m.type = QString::fromStdString(n.type());
    m.audience = QString::fromStdString(n.audience());
    m.workspaceId = QString::fromStdString(n.workspaceid());
    m.entityType = QString::fromStdString(n.entitytype());
    m.entityId = QString::fromStdString(n.entityid());
    m.actorUserId = QString::fromStdString(n.actoruserid());
    m.actorEmail = QString::fromStdString(n.actoremail());
    m.title = QString::fromStdString(n.title());
    m.body = QString::fromStdString(n.body());
    m.isActive = n.isactive();
    m.resolvedBy = QString::fromStdString(n.resolvedby());
    m.resolvedEmail = QString::fromStdString(n.resolvedemail());
    // These dates are optional because a notification may be neither resolved nor read.
    m.resolvedAt = DtoDates::_tsToDate(n.resolvedat());
    m.createdAt = DtoDates::_tsToDate(n.createdat());
    m.readAt = DtoDates::_tsToDate(n.readat());
    m.language = QString::fromStdString(n.language());
    m.recipientUserId = QString::fromStdString(n.recipientuserid());
    m.recipientEmail = QString::fromStdString(n.recipientemail());
    return m;
}
