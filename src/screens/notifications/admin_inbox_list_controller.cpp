#include "screens/notifications/admin_inbox_list_controller.h"

#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/notifications/notifications_list_controller.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <vector>

PaginatedNotifications mergeAdminInboxPages(const QList<PaginatedNotifications> &pages, int page)
{
    QSet<QString> seen;
    QList<AppNotification> merged;
    PaginatedNotifications out;
    int totalPages = 1;
    for (const PaginatedNotifications &p : pages) {
        out.total += p.total;
        totalPages = std::max(totalPages, p.totalPages);
        for (const AppNotification &n : p.items) {
            const QString key = n.recipientRowKey();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            merged.append(n);
        }
    }
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    std::stable_sort(merged.begin(), merged.end(), [&epoch](const AppNotification &a, const AppNotification &b) {
        return a.createdAt.value_or(epoch) > b.createdAt.value_or(epoch);
    });
    out.items = merged;
    out.page = page;
    out.totalPages = totalPages;
    return out;
}

AdminInboxListController::AdminInboxListController(std::shared_ptr<NotificationsUseCases> useCases, QObject *parent)
    : MyController(parent)
    , _useCases(std::move(useCases))
{
}

std::shared_ptr<NotificationsUseCases> AdminInboxListController::useCases()
{
    if (!_useCases)
        _useCases = getIt().getShared<NotificationsUseCases>();
    return _useCases;
}

void AdminInboxListController::onInit()
{
    MyController::onInit();
    showUnreadOnly = LocalStorage::getListFilterBool(filterName);
    loadFirst();
}

void AdminInboxListController::onThemeChanged()
{
    MyController::onThemeChanged();
    updateAll();
}

// The table box rebuilds its rows from the shown rows on every update.
void AdminInboxListController::updateAll()
{
    rowsChanged = true;
    update({tableView, toolbarView});
}

void AdminInboxListController::updateTable()
{
    rowsChanged = true;
    update({tableView});
}

void AdminInboxListController::clearSelection()
{
    selectedKeys.clear();
    ++selectionRevision;
}

QList<AppNotification> AdminInboxListController::filteredItems() const
{
    return filterNotificationItems(items, searchQuery, showUnreadOnly);
}

QList<InboxRecipientPair> AdminInboxListController::selectedPairs() const
{
    QList<InboxRecipientPair> out;
    for (const AppNotification &n : items) {
        if (selectedKeys.contains(n.recipientRowKey()) && !n.recipientUserId.trimmed().isEmpty())
            out.append({n.id, n.recipientUserId});
    }
    return out;
}

bool AdminInboxListController::canPurgeSelected() const
{
    return !anyBusy() && !selectedPairs().isEmpty();
}

std::optional<AppNotification> AdminInboxListController::findByKey(const QString &key) const
{
    for (const AppNotification &n : items) {
        if (n.recipientRowKey() == key)
            return n;
    }
    return std::nullopt;
}

QCoro::Task<PaginatedNotifications> AdminInboxListController::fetch(int page)
{
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    const bool unread = showUnreadOnly;
    if (filterUsers.size() > 1) {
        // Every user's page at once; the page is built when all answered.
        std::vector<QCoro::Task<PaginatedNotifications>> calls;
        for (const BroadcastPickedUser &u : filterUsers)
            calls.push_back(cases->adminList(unread, page, u.id));
        QList<PaginatedNotifications> pages;
        std::exception_ptr failure;
        for (auto &call : calls) {
            try {
                PaginatedNotifications p = co_await call;
                pages.append(p);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return mergeAdminInboxPages(pages, page);
    }
    const std::optional<QString> user =
        filterUsers.isEmpty() ? std::nullopt : std::optional<QString>(filterUsers.first().id);
    PaginatedNotifications result = co_await cases->adminList(unread, page, user);
    co_return result;
}

QCoro::Task<void> AdminInboxListController::loadFirst(bool silent)
{
    const quint64 ticket = ++_loadTicket;
    if (!silent) {
        loading = true;
        updateAll();
    }
    QPointer<AdminInboxListController> self(this);
    try {
        PaginatedNotifications result = co_await fetch(1);
        if (!self)
            co_return;
        if (ticket == _loadTicket) {
            items = result.items;
            total = int(result.total);
            totalPages = result.totalPages;
            page = result.page;
            QStringList kept;
            for (const QString &key : selectedKeys) {
                if (findByKey(key))
                    kept.append(key);
            }
            selectedKeys = kept;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        if (!silent && ticket == _loadTicket)
            AppTooltipNotifier::instance().showErrorFromException(e);
    }
    if (ticket == _loadTicket)
        loading = false;
    updateAll();
}

QCoro::Task<void> AdminInboxListController::loadMore()
{
    if (loading || loadingMore || page >= totalPages)
        co_return;
    loadingMore = true;
    updateTable();
    const quint64 ticket = _loadTicket;
    QPointer<AdminInboxListController> self(this);
    try {
        PaginatedNotifications result = co_await fetch(page + 1);
        if (!self)
            co_return;
        if (ticket == _loadTicket) {
            QSet<QString> known;
            for (const AppNotification &n : items)
                known.insert(n.recipientRowKey());
            for (const AppNotification &n : result.items) {
                const QString key = n.recipientRowKey();
                if (known.contains(key))
                    continue;
                known.insert(key);
                items.append(n);
            }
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
}

void AdminInboxListController::toggleShowUnreadOnly()
{
    if (anyBusy())
        return;
    showUnreadOnly = !showUnreadOnly;
    LocalStorage::setListFilterBool(filterName, showUnreadOnly);
    clearSelection();
    loadFirst();
}

QCoro::Task<void> AdminInboxListController::setFilterUsers(QList<BroadcastPickedUser> users)
{
    if (anyBusy())
        co_return;
    QList<BroadcastPickedUser> kept;
    QSet<QString> ids;
    for (const BroadcastPickedUser &u : users) {
        const QString id = u.id.trimmed();
        if (id.isEmpty() || ids.contains(id))
            continue;
        ids.insert(id);
        kept.append(u);
    }
    filterUsers = kept;
    clearSelection();
    co_await loadFirst();
}

void AdminInboxListController::setSearchQuery(const QString &text)
{
    searchQuery = text;
    updateTable();
}

void AdminInboxListController::setSelected(const QString &key, bool checked)
{
    if (checked && !selectedKeys.contains(key))
        selectedKeys.append(key);
    else if (!checked)
        selectedKeys.removeAll(key);
    updateAll();
}

void AdminInboxListController::selectAllFiltered()
{
    for (const AppNotification &n : filteredItems()) {
        const QString key = n.recipientRowKey();
        if (!selectedKeys.contains(key))
            selectedKeys.append(key);
    }
    updateAll();
}

void AdminInboxListController::deselectAllFiltered()
{
    for (const AppNotification &n : filteredItems())
        selectedKeys.removeAll(n.recipientRowKey());
    updateAll();
}

QCoro::Task<void> AdminInboxListController::purgeSelected()
{
    if (!canPurgeSelected())
        co_return;
    const QList<InboxRecipientPair> pairs = selectedPairs();
    purging = true;
    updateAll();
    QPointer<AdminInboxListController> self(this);
    try {
        std::shared_ptr<NotificationsUseCases> cases = useCases();
        BroadcastBatchDeletedResult result = co_await cases->adminPurgeRecipients(pairs);
        if (!self)
            co_return;
        if (!result.errors.isEmpty())
            AppTooltipNotifier::instance().showErrorText(result.errors.join(QLatin1Char('\n')));
        else
            AppTooltipNotifier::instance().showEvent(EVENT_KEY("notifications.inbox_purged"));
        clearSelection();
        co_await NotificationsInboxService::instance().refresh();
        if (!self)
            co_return;
        co_await loadFirst(true);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppTooltipNotifier::instance().showErrorFromException(e);
    }
    purging = false;
    updateAll();
}
