#pragma once

#include "app/app_lifecycle_state.h"
#include "domain/notifications/app_notification.h"

#include <QList>
#include <QSet>
#include <QString>

// What one inbox state adds to the ids already shown as toasts.
struct OsNotificationDiff {
    QList<AppNotification> newItems; // not seen yet, in the given order
    QSet<QString> nextSeen;          // the seen ids and every current id
    bool baseline = false;           // there were no seen ids at all
};

OsNotificationDiff diffInboxNotifications(const QSet<QString> &seen, const QList<AppNotification> &items);

// The seen ids after a round of toasts: a failed toast stays unseen, so it
// is tried again next time.
QSet<QString> seenIdsAfterShowAttempts(const QSet<QString> &attempted, bool baseline, const QSet<QString> &previous,
                                       const QSet<QString> &shown, const QSet<QString> &current);

// Toasts are held back while a view that shows the inbox is open in the
// foreground, or while push delivery reaches a program in the background.
bool suppressOsInboxPopup(AppLifecycleState state, bool pushActive, int hidingWatchers);

// The toast identity of a notification id: a non-negative 31-bit number,
// equal for equal ids.
quint32 osToastIdentity(const QString &notificationId);

// The payload of a toast: the notification's identity members as JSON. It
// is a hint for opening the notification, never content to show.
QString encodeOsNotificationPayload(const AppNotification &notification);
