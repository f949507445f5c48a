/*
 * Picks a broadcast's title for a language and turns an existing broadcast into a draft for a new
 * one.
 */
#include "domain/notifications/notification_broadcast.h"

#include "domain/notifications/broadcast_texts.h"

QString NotificationBroadcast::localeTitle(const QString &language) const {
    return localizedText(title, language);
}

// `templateId` and `sendAt` keep their defaults, so the draft has no schedule. An empty format
// becomes "markdown" and an empty target "all".
CreateBroadcastInput NotificationBroadcast::toRepeatDraft() const {
    CreateBroadcastInput draft;
    draft.title = title;
    draft.body = body;
    draft.bodyFormat = bodyFormat.isEmpty() ? QStringLiteral("markdown") : bodyFormat;
    draft.target = target.isEmpty() ? QStringLiteral("all") : target;
    draft.userIds = userIds;
    draft.platforms = platforms;
    draft.version = version;
    return draft;
}
