#pragma once

#include "app/app_lifecycle_state.h"
#include "app/observable.h"
#include "domain/notifications/app_notification.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationsUseCases;

// The signed-in user's notifications inbox, shared by the bell, the lists
// and the issue card: the unread count, a preview of the first unread
// notifications, and a revision counter that grows by one at every published
// change. The sign-in code starts it when a session begins and stops it when
// the session ends. Views that show the inbox count as watchers while they
// are open; while one watches, the inbox is polled every 5 s, else every
// 10 s.
//
// At most one refresh pass runs at a time: requests during a pass cause one
// more pass (forced when any of them asked for it). A pass that was still
// waiting for the service when the session stopped is dropped, so nothing of
// the previous user is published after sign-out.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class NotificationsInboxService : public QObject {
    Q_OBJECT

public:
    static NotificationsInboxService &instance();

    static constexpr int kPreviewLimit = 8;
    static constexpr int kIdleIntervalMs = 10'000;
    static constexpr int kWatchedIntervalMs = 5'000;

    Observable<int> unreadCount{0};
    Observable<QList<AppNotification>> preview{{}};
    Observable<int> revision{0};
    // The last poll failed (none has gone through since). With nothing
    // published, the inbox's views say that it could not be loaded rather
    // than that it is empty.
    Observable<bool> pollFailed{false};

    // Starts the inbox; refreshes it when it already runs. While it runs, a
    // change of interface language reads it again (forced): the service
    // sends the titles in that language.
    void start();
    // Stops it and clears its state; `revision` keeps its value.
    void stop();
    bool isStarted() const { return _started; }

    // One poll of the service, published when something changed or when
    // forced. Never throws; a failed poll changes nothing but pollFailed.
    QCoro::Task<void> refresh(bool forceRevision = false);

    // A view that shows the inbox opens (`hideOsPopup`: it also holds OS
    // pop-ups back) or closes; the counts never go below zero.
    void attachWatcher(bool hideOsPopup = false);
    void detachWatcher(bool hideOsPopup = false);
    int watcherCount() const { return _watchers; }
    int hidePopupWatcherCount() const { return _hidePopupWatchers; }

    // Read marks: shown at once, then sent; a failed send throws to the
    // caller and the local mark stays until the next poll.
    QCoro::Task<void> markRead(QString id);
    // Marks read the notifications unread now; later arrivals stay unread.
    QCoro::Task<void> markAllRead();
    void applyLocalRead(const QString &id);
    // Everything unread that the client holds shows as read at once: the
    // preview and the rows of every holder below.
    void applyLocalReadAll();
    bool wasMarkedRead(const QString &id) const;

    // A view that holds notifications of its own (the notifications list
    // with the pages it loaded) names its unread ids here, so that reading
    // everything covers its rows too. The holder is dropped with `owner` or
    // by removeUnreadHolder.
    void addUnreadHolder(QObject *owner, std::function<QStringList()> unreadIds);
    void removeUnreadHolder(QObject *owner);

    void didChangeAppLifecycleState(AppLifecycleState state);
    // The main window was minimised: held-back toasts show, then a poll.
    void windowIconified();

    // The poll timer (tests read its interval and fire it).
    QTimer &pollTimer() { return _timer; }
    bool isRefreshing() const { return _refreshing; }

    // Hooks the start-up and tests replace: the use cases (none when the
    // service registry has none), the signed-in check and push delivery.
    void setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider);
    void setSignedInProvider(std::function<bool()> provider);
    void setPushActiveProvider(std::function<bool()> provider);

Q_SIGNALS:
    // A refresh pass ended (published or not).
    void refreshFinished();

private:
    NotificationsInboxService();

    std::shared_ptr<NotificationsUseCases> useCases() const;
    bool signedIn() const;
    void restartTimer();
    void publish(int count, QList<AppNotification> items, bool forceRevision);
    void flushDesktopToasts();
    void onQtApplicationState(Qt::ApplicationState state);
    bool suppressPopups() const;

    QTimer _timer;
    bool _started = false;
    bool _refreshing = false;
    bool _rerun = false;
    bool _pendingForce = false;
    int _watchers = 0;
    int _hidePopupWatchers = 0;
    AppLifecycleState _lifecycleState = AppLifecycleState::Resumed;
    QSet<QString> _locallyRead;
    // Ids unread (in the preview or a holder) when everything was marked
    // read: they show as read until the service confirms it. Arrivals after
    // the mark are not covered.
    QSet<QString> _readAllIds;
    struct UnreadHolder {
        QPointer<QObject> owner;
        std::function<QStringList()> unreadIds;
    };
    QList<UnreadHolder> _unreadHolders;
    quint64 _generation = 0;
    QMetaObject::Connection _appStateConnection;
    int _languageListener = 0;
    QString _language;

    std::function<std::shared_ptr<NotificationsUseCases>()> _useCases;
    std::function<bool()> _signedIn;
    std::function<bool()> _pushActive;
};
