#include "app/notifications_inbox_service.h"

#include "app/os_notification_diff.h"
#include "app/os_notifications_service.h"
#include "app/push_registration_service.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <exception>

NotificationsInboxService &NotificationsInboxService::instance()
{
    static NotificationsInboxService service;
    return service;
}

NotificationsInboxService::NotificationsInboxService()
{
    _timer.setSingleShot(false);
    connect(&_timer, &QTimer::timeout, this, [this] { detachTask(refresh()); });
}

void NotificationsInboxService::setUseCasesProvider(std::function<std::shared_ptr<NotificationsUseCases>()> provider)
{
    _useCases = std::move(provider);
}

void NotificationsInboxService::setSignedInProvider(std::function<bool()> provider)
{
    _signedIn = std::move(provider);
}

void NotificationsInboxService::setPushActiveProvider(std::function<bool()> provider)
{
    _pushActive = std::move(provider);
}

std::shared_ptr<NotificationsUseCases> NotificationsInboxService::useCases() const
{
    if (_useCases)
        return _useCases();
    auto &registry = getIt();
    if (!registry.isRegistered<NotificationsUseCases>())
        return {};
    return registry.getShared<NotificationsUseCases>();
}

bool NotificationsInboxService::signedIn() const
{
    return _signedIn ? _signedIn() : AuthService::instance().isSignedIn();
}

bool NotificationsInboxService::suppressPopups() const
{
    const bool push = _pushActive ? _pushActive() : PushRegistrationService::instance().pushActive();
    return suppressOsInboxPopup(_lifecycleState, push, _hidePopupWatchers);
}

void NotificationsInboxService::restartTimer()
{
    _timer.stop();
    _timer.start(_watchers > 0 ? kWatchedIntervalMs : kIdleIntervalMs);
}

void NotificationsInboxService::start()
{
    if (_started) {
        detachTask(refresh());
        return;
    }
    _started = true;
    restartTimer();
    _language = ThemeCustomizer::instance().language.code();
    _languageListener = ThemeCustomizer::addListener(this, [this](const ThemeCustomizer &, const ThemeCustomizer &current) {
        if (current.language.code() == _language)
            return;
        _language = current.language.code();
        detachTask(refresh(true));
    });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        _appStateConnection = connect(app, &QGuiApplication::applicationStateChanged, this,
                                      &NotificationsInboxService::onQtApplicationState);
    }
    const quint64 generation = _generation;
    auto begin = [](NotificationsInboxService *self, quint64 generation) -> QCoro::Task<void> {
        const QString userId = AuthService::instance().userId().value_or(QString());
        co_await OsNotificationsService::instance().bindSession(userId);
        if (generation != self->_generation)
            co_return;
        co_await PushRegistrationService::instance().bindSession();
        if (generation != self->_generation)
            co_return;
        co_await self->refresh();
    };
    detachTask(begin(this, generation));
}

void NotificationsInboxService::stop()
{
    if (!_started)
        return;
    ++_generation;
    _timer.stop();
    disconnect(_appStateConnection);
    ThemeCustomizer::removeListener(_languageListener);
    _languageListener = 0;
    unreadCount.set(0);
    preview.set({});
    pollFailed.set(false);
    _locallyRead.clear();
    _readAllIds.clear();
    _watchers = 0;
    _hidePopupWatchers = 0;
    _rerun = false;
    _pendingForce = false;
    _refreshing = false;
    _started = false;
    detachTask(OsNotificationsService::instance().clearSession());
    // Sign-out has already unregistered the device while its token was
    // valid; after a session expiry this is the only attempt.
    detachTask(PushRegistrationService::instance().clearSession());
}

QCoro::Task<void> NotificationsInboxService::refresh(bool forceRevision)
{
    if (!signedIn())
        co_return;
    auto cases = useCases();
    if (!cases)
        co_return;
    if (_refreshing) {
        _rerun = true;
        if (forceRevision)
            _pendingForce = true;
        co_return;
    }
    const quint64 generation = _generation;
    _refreshing = true;
    bool force = forceRevision;
    while (true) {
        _rerun = false;
        const bool forced = force || _pendingForce;
        _pendingForce = false;
        force = false;
        try {
            const qint64 count = co_await cases->unreadCount();
            if (generation != _generation)
                co_return; // stopped meanwhile: the next session starts clean
            const PaginatedNotifications page = co_await cases->list(kPreviewLimit, 1, true);
            if (generation != _generation)
                co_return;
            QList<AppNotification> items;
            for (const auto &item : page.items) {
                if (!item.readAt)
                    items.append(item);
            }
            publish(static_cast<int>(std::clamp<qint64>(count, 0, INT_MAX)), std::move(items), forced);
            pollFailed.set(false);
        } catch (const std::exception &) {
            // A failed poll keeps what was published; the next one may succeed.
            if (generation != _generation)
                co_return;
            pollFailed.set(true);
        }
        if (!_rerun || !signedIn())
            break;
    }
    _refreshing = false;
    Q_EMIT refreshFinished();
}

namespace {

bool samePreview(const QList<AppNotification> &a, const QList<AppNotification> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].readAt != b[i].readAt)
            return false;
    }
    return true;
}

} // namespace

void NotificationsInboxService::publish(int count, QList<AppNotification> items, bool forceRevision)
{
    const bool unchanged = count == unreadCount.value() && samePreview(preview.value(), items);
    if (unchanged && !forceRevision)
        return;
    unreadCount.set(count);
    preview.set(items);
    revision.set(revision.value() + 1);
    OsNotificationsService::instance().syncInbox(suppressPopups(), count, std::move(items));
}

void NotificationsInboxService::attachWatcher(bool hideOsPopup)
{
    ++_watchers;
    if (hideOsPopup)
        ++_hidePopupWatchers;
    if (_started) {
        restartTimer();
        detachTask(refresh());
    }
}

void NotificationsInboxService::detachWatcher(bool hideOsPopup)
{
    _watchers = std::max(0, _watchers - 1);
    if (hideOsPopup)
        _hidePopupWatchers = std::max(0, _hidePopupWatchers - 1);
    if (_started)
        restartTimer();
}

void NotificationsInboxService::applyLocalRead(const QString &id)
{
    if (id.isEmpty())
        return;
    _locallyRead.insert(id);
    QList<AppNotification> rest;
    for (const auto &item : preview.value()) {
        if (item.id != id)
            rest.append(item);
    }
    publish(std::max(0, unreadCount.value() - 1), std::move(rest), false);
}

void NotificationsInboxService::applyLocalReadAll()
{
    for (const auto &item : preview.value())
        _readAllIds.insert(item.id);
    _unreadHolders.removeIf([](const UnreadHolder &h) { return h.owner.isNull(); });
    // A copy: a holder may add or remove holders while it answers.
    const QList<UnreadHolder> holders = _unreadHolders;
    for (const UnreadHolder &holder : holders) {
        if (!holder.owner)
            continue;
        for (const QString &id : holder.unreadIds())
            _readAllIds.insert(id);
    }
    publish(0, {}, false);
}

void NotificationsInboxService::addUnreadHolder(QObject *owner, std::function<QStringList()> unreadIds)
{
    if (!owner || !unreadIds)
        return;
    removeUnreadHolder(owner);
    _unreadHolders.append({owner, std::move(unreadIds)});
}

void NotificationsInboxService::removeUnreadHolder(QObject *owner)
{
    _unreadHolders.removeIf([owner](const UnreadHolder &h) { return h.owner.isNull() || h.owner == owner; });
}

bool NotificationsInboxService::wasMarkedRead(const QString &id) const
{
    return _locallyRead.contains(id) || _readAllIds.contains(id);
}

QCoro::Task<void> NotificationsInboxService::markRead(QString id)
{
    auto cases = useCases();
    if (!cases)
        co_return;
    const quint64 generation = _generation;
    applyLocalRead(id);
    co_await cases->markRead(id);
    if (generation != _generation)
        co_return;
    co_await refresh(true);
}

QCoro::Task<void> NotificationsInboxService::markAllRead()
{
    auto cases = useCases();
    if (!cases)
        co_return;
    const quint64 generation = _generation;
    applyLocalReadAll();
    co_await cases->markAllRead();
    if (generation != _generation)
        co_return;
    co_await refresh(true);
}

void NotificationsInboxService::flushDesktopToasts()
{
    OsNotificationsService::instance().syncInbox(false, unreadCount.value(), preview.value());
}

void NotificationsInboxService::windowIconified()
{
    if (!_started || !signedIn())
        return;
    flushDesktopToasts();
    detachTask(refresh());
}

void NotificationsInboxService::onQtApplicationState(Qt::ApplicationState state)
{
    didChangeAppLifecycleState(appLifecycleFromQt(state));
}

void NotificationsInboxService::didChangeAppLifecycleState(AppLifecycleState state)
{
    _lifecycleState = state;
    if (!_started)
        return;
    if (state == AppLifecycleState::Resumed && signedIn()) {
        _timer.stop();
        detachTask(refresh());
        restartTimer();
        return;
    }
    restartTimer();
    if (signedIn()
        && (state == AppLifecycleState::Hidden || state == AppLifecycleState::Paused
            || state == AppLifecycleState::Inactive)) {
        flushDesktopToasts();
        detachTask(refresh());
    }
}

#include "moc_notifications_inbox_service.cpp"
