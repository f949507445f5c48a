#include "app/os_notifications_service.h"

#include "app/os_notification_diff.h"
#include "app/notification_plain_text.h"
#include "app/platform/os_toast_host.h"
#include "app/session/auth_service.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/storage/local_storage.h"
#include "core/utils/detach_task.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <exception>

OsNotificationsService &OsNotificationsService::instance()
{
    static OsNotificationsService service;
    return service;
}

void OsNotificationsService::setHost(OsToastHost *host)
{
    _host = host;
    if (_host) {
        _host->setTapHandler([this](const QString &payload) {
            if (payload.isEmpty() || !_onTap)
                return;
            // After the current event, so the desktop's call returns first.
            QTimer::singleShot(0, this, [this, payload] {
                if (_onTap)
                    _onTap(payload);
            });
        });
    }
}

void OsNotificationsService::setTapHandler(std::function<void(const QString &)> handler)
{
    _onTap = std::move(handler);
}

QString OsNotificationsService::seenKey(const QString &userId)
{
    return QStringLiteral("os_notif_seen_") + userId.trimmed();
}

QString OsNotificationsService::currentUserId() const
{
    if (_userId)
        return _userId();
    return AuthService::instance().userId().value_or(QString());
}

QSet<QString> OsNotificationsService::loadSeen(const QString &userId)
{
    QSet<QString> seen;
    if (userId.trimmed().isEmpty() || !LocalStorage::isInitialized())
        return seen;
    try {
        const auto stored = LocalStorage::getStringList(seenKey(userId));
        if (!stored)
            return seen;
        for (const auto &id : *stored) {
            if (!id.trimmed().isEmpty())
                seen.insert(id);
        }
    } catch (const std::exception &) {
        seen.clear();
    }
    return seen;
}

QCoro::Task<void> OsNotificationsService::saveSeen(QString userId, QSet<QString> ids)
{
    if (userId.trimmed().isEmpty() || !LocalStorage::isInitialized())
        co_return;
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    try {
        co_await LocalStorage::setStringList(seenKey(userId), sorted);
    } catch (const std::exception &) {
        // The next start shows these again; nothing to report.
    }
}

void OsNotificationsService::setBadge(int count)
{
    if (_host)
        _host->setBadge(std::max(0, count));
}

QCoro::Task<void> OsNotificationsService::bindSession(QString userId)
{
    _seen = loadSeen(userId);
    co_return;
}

void OsNotificationsService::syncInbox(bool suppress, int count, QList<AppNotification> items)
{
    _queue.push_back(SyncRequest{suppress, count, std::move(items), _generation});
    if (!_draining)
        detachTask(drain());
}

QCoro::Task<void> OsNotificationsService::drain()
{
    _draining = true;
    while (!_queue.empty()) {
        SyncRequest request = std::move(_queue.front());
        _queue.pop_front();
        if (request.generation != _generation)
            continue;
        co_await runSync(std::move(request));
    }
    _draining = false;
    Q_EMIT idle();
}

QCoro::Task<bool> OsNotificationsService::showToast(AppNotification n)
{
    if (!_host)
        co_return false;
    const QString title = n.title.trimmed().isEmpty() ? Translator::translate(TR_KEY("notifications_title"))
                                                      : notificationPlainText(n.title);
    try {
        co_return co_await _host->show(osToastIdentity(n.id), title, notificationPlainText(n.body),
                                       encodeOsNotificationPayload(n));
    } catch (const std::exception &e) {
        qDebug().noquote() << "OsNotificationsService.show failed: " << e.what();
        co_return false;
    }
}

QCoro::Task<void> OsNotificationsService::runSync(SyncRequest request)
{
    const quint64 generation = request.generation;
    _lastPreview = request.items;
    _lastCount = request.count;
    const QString userId = currentUserId();
    if (_seen.isEmpty())
        _seen = loadSeen(userId);
    const OsNotificationDiff diff = diffInboxNotifications(_seen, request.items);
    setBadge(request.count);

    QSet<QString> currentIds;
    for (const auto &item : request.items) {
        if (!item.id.trimmed().isEmpty())
            currentIds.insert(item.id.trimmed());
    }

    std::optional<QSet<QString>> nextSeen;
    if (request.count > 0 && !request.suppress) {
        QList<AppNotification> toShow;
        if (diff.baseline) {
            if (!request.items.isEmpty())
                toShow.append(request.items.first());
        } else {
            toShow = diff.newItems;
        }
        QSet<QString> attempted;
        QSet<QString> shown;
        for (const auto &item : toShow) {
            const QString id = item.id.trimmed();
            if (!id.isEmpty())
                attempted.insert(id);
            const bool ok = co_await showToast(item);
            if (generation != _generation)
                co_return; // signed out meanwhile: nothing of that user is kept
            if (ok && !id.isEmpty())
                shown.insert(id);
        }
        nextSeen = seenIdsAfterShowAttempts(attempted, diff.baseline, _seen, shown, currentIds);
    } else if (request.count > 0) {
        if (diff.baseline)
            nextSeen = diff.nextSeen;
    } else {
        if (_host) {
            try {
                co_await _host->cancelAll();
            } catch (const std::exception &) {
            }
            if (generation != _generation)
                co_return;
        }
        if (!(request.suppress && !diff.baseline))
            nextSeen = diff.nextSeen;
    }
    if (nextSeen) {
        _seen = *nextSeen;
        co_await saveSeen(userId, _seen);
    }
}

QCoro::Task<void> OsNotificationsService::clearSession()
{
    const QString userId = currentUserId();
    ++_generation;
    _queue.clear();
    _seen.clear();
    _lastPreview.clear();
    _lastCount = 0;
    const QSet<QString> none;
    co_await saveSeen(userId, none);
    setBadge(0);
    if (_host) {
        try {
            co_await _host->cancelAll();
        } catch (const std::exception &) {
        }
    }
}

#include "moc_os_notifications_service.cpp"
