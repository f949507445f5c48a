#pragma once

#include "app/observable.h"

#include <QObject>

// The signed-in user's notifications inbox, shared by the bell, the lists
// and the issue card: the unread count and a revision counter that grows by
// one at every published change. The sign-in code starts it when a session
// begins and stops it when the session ends. Views that show the inbox count
// as watchers while they are open.
//
// The inbox is not polled yet: start and stop only mark it running.
class NotificationsInboxService : public QObject {
    Q_OBJECT

public:
    static NotificationsInboxService &instance();

    Observable<int> unreadCount{0};
    Observable<int> revision{0};

    // Starts the inbox; nothing more when it already runs.
    void start();
    // Stops it and clears the unread count.
    void stop();
    bool isStarted() const { return _started; }

    // A view that shows the inbox opens (`hideOsPopup`: it also holds OS
    // pop-ups back) or closes; the counts never go below zero.
    void attachWatcher(bool hideOsPopup = false);
    void detachWatcher(bool hideOsPopup = false);
    int watcherCount() const { return _watchers; }
    int hidePopupWatcherCount() const { return _hidePopupWatchers; }

private:
    NotificationsInboxService() = default;

    bool _started = false;
    int _watchers = 0;
    int _hidePopupWatchers = 0;
};
