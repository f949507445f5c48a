#pragma once

#include "domain/notifications/app_notification.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>

class OsToastHost;

// Mirrors the signed-in user's inbox into the desktop: a toast for each
// unread notification not shown before, the unread count on the taskbar
// badge, and the way back from an activated toast. The ids already shown are
// kept per user in the preferences ("os_notif_seen_" + user id), so a
// restart shows only what is new.
//
// `syncInbox` calls run one after another in the order they were made, so
// the seen ids hold every id any of them showed and no toast shows twice.
// `clearSession` drops the calls still queued for the previous user.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class OsNotificationsService : public QObject {
    Q_OBJECT

public:
    static OsNotificationsService &instance();

    // The desktop facility; the start-up installs the platform's, tests a
    // fake. Without one nothing is shown. Not owned.
    void setHost(OsToastHost *host);
    OsToastHost *host() const { return _host; }
    // The signed-in user's id (defaults to the session's).
    void setUserIdProvider(std::function<QString()> provider) { _userId = std::move(provider); }
    // What an activated toast's payload opens (the notification opening code).
    void setTapHandler(std::function<void(const QString &payload)> handler);

    QCoro::Task<void> bindSession(QString userId);
    // Queues one inbox state; `suppress` holds the toasts back.
    void syncInbox(bool suppress, int count, QList<AppNotification> items);
    QCoro::Task<void> clearSession();

    // For tests: no sync queued or running.
    bool isIdle() const { return !_draining && _queue.empty(); }
    QSet<QString> seenIds() const { return _seen; }

    static QString seenKey(const QString &userId);

Q_SIGNALS:
    void idle();

private:
    struct SyncRequest {
        bool suppress = false;
        int count = 0;
        QList<AppNotification> items;
        quint64 generation = 0;
    };

    OsNotificationsService() = default;

    QCoro::Task<void> drain();
    QCoro::Task<void> runSync(SyncRequest request);
    QCoro::Task<bool> showToast(AppNotification notification);
    QString currentUserId() const;
    static QSet<QString> loadSeen(const QString &userId);
    static QCoro::Task<void> saveSeen(QString userId, QSet<QString> ids);
    void setBadge(int count);

    OsToastHost *_host = nullptr;
    std::function<QString()> _userId;
    std::function<void(const QString &)> _onTap;
    QSet<QString> _seen;
    QList<AppNotification> _lastPreview;
    int _lastCount = 0;
    std::deque<SyncRequest> _queue;
    bool _draining = false;
    quint64 _generation = 0;
};
