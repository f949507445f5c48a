#include "screens/notifications/notifications_list_controller.h"

#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "domain/notifications/notifications_use_cases.h"

#include <QDateTime>
#include <QPointer>

QList<AppNotification> applyLocallyReadNotifications(const QList<AppNotification> &items,
                                                     const std::function<bool(const QString &)> &wasMarkedRead,
                                                     bool *changed)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<AppNotification> out = items;
    bool any = false;
    for (AppNotification &n : out) {
        if (!n.readAt && wasMarkedRead(n.id)) {
            n = n.copyWith(now);
            any = true;
        }
    }
    if (changed)
        *changed = any;
    return any ? out : items;
}

bool notificationStatusMatchesQuery(const AppNotification &notification, const QString &q)
{
    // The words of both languages and the status shown in the current one.
    auto anyContains = [&q](const QStringList &words) {
        for (const QString &w : words) {
            if (w.toLower().contains(q))
                return true;
        }
        return false;
    };
    const QString unreadShown = Translator::translate(TR_KEY("notifications_status_unread"));
    const QString readShown = Translator::translate(TR_KEY("notifications_status_read"));
    if (!notification.readAt) {
        if (q == QStringLiteral("прочитано") || q == QStringLiteral("read"))
            return false;
        return anyContains({QStringLiteral("не прочитано"), QStringLiteral("непрочитано"), QStringLiteral("unread"),
                            unreadShown});
    }
    if (q.contains(QStringLiteral("не ")) || q == QStringLiteral("unread") || q == QStringLiteral("непрочитано"))
        return false;
    return anyContains({QStringLiteral("прочитано"), QStringLiteral("read"), readShown});
}

QString notificationStatusLabel(const AppNotification &notification)
{
    return Translator::translate(notification.readAt ? TR_KEY("notifications_status_read")
                                                     : TR_KEY("notifications_status_unread"));
}

QList<AppNotification> filterNotificationItems(const QList<AppNotification> &items, const QString &query,
                                               bool unreadOnly)
{
    QList<AppNotification> base;
    for (const AppNotification &n : items) {
        if (!unreadOnly || !n.readAt)
            base.append(n);
    }
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return base;
    QList<AppNotification> out;
    for (const AppNotification &n : base) {
        if (n.title.toLower().contains(q) || n.body.toLower().contains(q) || n.recipientEmail.toLower().contains(q)
            || notificationStatusMatchesQuery(n, q))
            out.append(n);
    }
    return out;
}

NotificationsListController::NotificationsListController(std::shared_ptr<NotificationsUseCases> useCases,
                                                         QObject *parent)
    : MyController(parent)
    , _useCases(std::move(useCases))
{
}

std::shared_ptr<NotificationsUseCases> NotificationsListController::useCases()
{
    if (!_useCases)
        _useCases = getIt().getShared<NotificationsUseCases>();
    return _useCases;
}

void NotificationsListController::onInit()
{
    MyController::onInit();
    showUnreadOnly = LocalStorage::getListFilterBool(filterName);
    auto &inbox = NotificationsInboxService::instance();
    inbox.attachWatcher(true);
    inbox.addUnreadHolder(this, [this] {
        QStringList ids;
        for (const AppNotification &n : items) {
            if (!n.readAt)
                ids.append(n.id);
        }
        return ids;
    });
    if (!isClosed() && !_inboxListening) {
        _inboxListening = true;
        _inboxConnection = connect(&inbox.revision, &ObservableBase::changed, this, [this] { onInboxRevision(); });
    }
    loadFirst();
}

void NotificationsListController::onClose()
{
    if (_inboxListening) {
        disconnect(_inboxConnection);
        _inboxListening = false;
    }
    NotificationsInboxService::instance().detachWatcher(true);
    NotificationsInboxService::instance().removeUnreadHolder(this);
    MyController::onClose();
}

void NotificationsListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

void NotificationsListController::updateAll()
{
    rowsChanged = true;
    update({tableView, toolbarView});
}

void NotificationsListController::updateTable()
{
    rowsChanged = true;
    update({tableView});
}

void NotificationsListController::clearSelection()
{
    selectedIds.clear();
    ++selectionEpoch;
}

QCoro::Task<void> NotificationsListController::loadFirst(bool silent)
{
    if (silent && _loadRunning) {
        _reloadPending = true;
        co_return;
    }
    _loadRunning = true;
    _reloadPending = false;
    // The newest first-page load wins: an older answer that comes later is
    // dropped.
    const quint64 ticket = ++_firstLoadTicket;
    startListGeneration();
    if (!silent) {
        loading = true;
        updateAll();
    }
    QPointer<NotificationsListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedNotifications result = co_await cases->list(kPageSize, 1, showUnreadOnly);
        if (!self)
            co_return;
        if (ticket == _firstLoadTicket) {
            auto &inbox = NotificationsInboxService::instance();
            items = applyLocallyReadNotifications(result.items,
                                                  [&inbox](const QString &id) { return inbox.wasMarkedRead(id); });
            total = int(result.total);
            totalPages = result.totalPages;
            page = result.page;
            QSet<QString> ids;
            for (const AppNotification &n : items)
                ids.insert(n.id);
            selectedIds.intersect(ids);
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        if (!silent && ticket == _firstLoadTicket)
            AppTooltipNotifier::instance().showErrorFromException(e);
    }
    if (ticket != _firstLoadTicket)
        co_return;
    loading = false;
    _loadRunning = false;
    updateAll();
    finishLoad();
}

void NotificationsListController::finishLoad()
{
    if (_reloadPending && !isClosed() && !loadingMore && !_loadRunning) {
        _reloadPending = false;
        loadFirst(true);
    }
}

QCoro::Task<void> NotificationsListController::loadMore()
{
    if (loading || loadingMore || page >= totalPages)
        co_return;
    loadingMore = true;
    updateTable();
    const quint64 generation = listGeneration();
    QPointer<NotificationsListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        PaginatedNotifications result = co_await cases->list(kPageSize, page + 1, showUnreadOnly);
        if (!self)
            co_return;
        if (isCurrentListGeneration(generation)) {
            QSet<QString> ids;
            for (const AppNotification &n : items)
                ids.insert(n.id);
            QList<AppNotification> next = items;
            for (const AppNotification &n : result.items) {
                if (!ids.contains(n.id)) {
                    ids.insert(n.id);
                    next.append(n);
                }
            }
            auto &inbox = NotificationsInboxService::instance();
            items = applyLocallyReadNotifications(next, [&inbox](const QString &id) { return inbox.wasMarkedRead(id); });
            total = int(result.total);
            totalPages = result.totalPages;
            page = result.page;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    loadingMore = false;
    updateTable();
    finishLoad();
}

void NotificationsListController::onInboxRevision()
{
    if (isClosed())
        return;
    auto &inbox = NotificationsInboxService::instance();
    bool changed = false;
    QList<AppNotification> patched =
        applyLocallyReadNotifications(items, [&inbox](const QString &id) { return inbox.wasMarkedRead(id); }, &changed);
    if (changed) {
        items = patched;
        updateAll();
    }
    if (_inboxMuted || busy)
        return;
    if (loading || _loadRunning || loadingMore) {
        _reloadPending = true;
        return;
    }
    loadFirst(true);
}

void NotificationsListController::toggleShowUnreadOnly()
{
    if (anyBusy())
        return;
    showUnreadOnly = !showUnreadOnly;
    LocalStorage::setListFilterBool(filterName, showUnreadOnly);
    clearSelection();
    loadFirst();
}

void NotificationsListController::setSearchQuery(const QString &text)
{
    searchQuery = text;
    updateTable();
}

void NotificationsListController::resetSearchState(const QString &text)
{
    setSearchQuery(text);
}

QList<AppNotification> NotificationsListController::filteredItems() const
{
    return filterNotificationItems(items, searchQuery, showUnreadOnly);
}

void NotificationsListController::setSelected(const QString &id, bool checked)
{
    if (checked)
        selectedIds.insert(id);
    else
        selectedIds.remove(id);
    update({tableView, toolbarView});
}

void NotificationsListController::selectAllFiltered()
{
    for (const AppNotification &n : filteredItems())
        selectedIds.insert(n.id);
    updateAll();
}

void NotificationsListController::deselectAllFiltered()
{
    for (const AppNotification &n : filteredItems())
        selectedIds.remove(n.id);
    updateAll();
}

QList<AppNotification> NotificationsListController::selectedUnread() const
{
    QList<AppNotification> out;
    for (const AppNotification &n : items) {
        if (!n.readAt && selectedIds.contains(n.id))
            out.append(n);
    }
    return out;
}

QCoro::Task<void> NotificationsListController::markSelectedRead()
{
    if (anyBusy())
        co_return;
    QList<AppNotification> rows = selectedUnread();
    if (rows.isEmpty())
        co_return;
    co_await markMany(std::move(rows));
}

QCoro::Task<void> NotificationsListController::markMany(QList<AppNotification> rows)
{
    busy = true;
    updateAll();
    QPointer<NotificationsListController> self(this);
    auto &inbox = NotificationsInboxService::instance();
    _inboxMuted = true;
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        QStringList ids;
        for (const AppNotification &n : rows) {
            inbox.applyLocalRead(n.id);
            ids.append(n.id);
        }
        MarkNotificationsReadBatchResult result = co_await cases->markReadBatch(ids);
        if (!self)
            co_return;
        if (!result.errors.isEmpty())
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString &id : ids) {
            for (AppNotification &n : items) {
                if (n.id == id) {
                    n = n.copyWith(now);
                    break;
                }
            }
        }
        co_await inbox.refresh();
        if (!self)
            co_return;
        _inboxMuted = false;
        clearSelection();
        co_await loadFirst(true);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    _inboxMuted = false;
    busy = false;
    updateAll();
}

QCoro::Task<void> NotificationsListController::markRead(QString id)
{
    auto it = std::find_if(items.begin(), items.end(), [&id](const AppNotification &n) { return n.id == id; });
    if (it == items.end() || it->readAt)
        co_return;
    QPointer<NotificationsListController> self(this);
    auto &inbox = NotificationsInboxService::instance();
    _inboxMuted = true;
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        inbox.applyLocalRead(id);
        co_await cases->markRead(id);
        if (!self)
            co_return;
        const QDateTime now = QDateTime::currentDateTime();
        for (AppNotification &n : items) {
            if (n.id == id) {
                n = n.copyWith(now);
                break;
            }
        }
        co_await inbox.refresh();
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (self) {
            _inboxMuted = false;
            updateAll();
        }
        AppTooltipNotifier::instance().showErrorFromException(e);
        throw;
    }
    _inboxMuted = false;
    updateAll();
}
