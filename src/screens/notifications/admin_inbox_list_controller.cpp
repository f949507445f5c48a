/*
 * Feeds the inbox list of all users with pages from the service and purges selected items. The
 * base class drives loading, searching and selection through the hooks set in the constructor; a
 * page request goes through fetchRows() to fetch(), which reads showUnreadOnly and filterUsers.
 * The methods that change those filters refuse while the list is busy, then set the new value,
 * clear the selection and load the first page, in that order, so the load sees the new filter.
 */
#include "screens/notifications/admin_inbox_list_controller.h"

#include "app/list/list_bulk_result.h"
#include "app/notifications_inbox_service.h"
#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/detach_task.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/notifications/notifications_list_controller.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <vector>

// Totals are added before duplicates are dropped, so they count what the service reported. Two
// users with totals 30 and 5 and page counts 2 and 1 give a total of 35 and 2 pages. An empty list
// gives no items and 1 page.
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
    // The sort is stable, so items with equal times keep the order in which their users' pages
    // were given. A missing time is compared as 1970.
    std::stable_sort(merged.begin(), merged.end(), [&epoch](const AppNotification &a, const AppNotification &b) {
        return a.createdAt.value_or(epoch) > b.createdAt.value_or(epoch);
    });
    out.items = merged;
    out.page = page;
    out.totalPages = totalPages;
    return out;
}

AdminInboxListController::AdminInboxListController(std::shared_ptr<NotificationsUseCases> useCases, QObject *parent)
    : NoticeListController(std::move(useCases), tableView, toolbarView,
                           [](const AppNotification &n) { return n.recipientRowKey(); }, parent)
{
    setNoticePageFetch([this](int page) { return fetchRows(page); });
    // Puts the one item into a list to reuse the filter for whole lists; a result that is not
    // empty means the item stays. The unread flag is read on each call, so a toggle takes effect
    // without setting the filter again.
    setLocalFilter([this](const AppNotification &n, const QString &search) {
        return !filterNotificationItems({n}, search, showUnreadOnly).isEmpty();
    });
    // The service sends the items' titles in the interface language: a
    // change of language reads them again.
    _language = ThemeCustomizer::instance().language.code();
    // The listener is also told of other theme changes, so the language code is compared first.
    // The new code is stored before the load starts, which keeps a second notice for the same
    // language from loading again.
    ThemeCustomizer::addListener(this, [this](const ThemeCustomizer &, const ThemeCustomizer &current) {
        if (current.language.code() == _language)
            return;
        _language = current.language.code();
        detachTask(loadFirst(true));
    });
}

void AdminInboxListController::restoreFilters()
{
    showUnreadOnly = LocalStorage::getListFilterBool(filterName);
}

// Skips keys whose row can no longer be found and rows with a blank recipient id, so the result
// can be shorter than the selection.
QList<InboxRecipientPair> AdminInboxListController::selectedPairs() const
{
    QList<InboxRecipientPair> out;
    for (const QString &key : bulkIds()) {
        const std::optional<AppNotification> n = findRow(key);
        if (n && !n->recipientUserId.trimmed().isEmpty())
            out.append({n->id, n->recipientUserId});
    }
    return out;
}

bool AdminInboxListController::canPurgeSelected() const
{
    return !anyBusy() && !selectedPairs().isEmpty();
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
        // Awaits every call even after one has failed, and keeps the first error. It is thrown
        // once all have answered, so one user's failure fails the whole page and no partly merged
        // list is shown.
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
    // No picked user means no restriction by user; a single one is passed to the service and needs
    // no merging.
    const std::optional<QString> user =
        filterUsers.isEmpty() ? std::nullopt : std::optional<QString>(filterUsers.first().id);
    PaginatedNotifications result = co_await cases->adminList(unread, page, user);
    co_return result;
}

QCoro::Task<ListFetch<AppNotification>> AdminInboxListController::fetchRows(int page)
{
    auto call = fetch(page);
    const PaginatedNotifications result = co_await std::move(call);
    co_return listFetchOf(result);
}

void AdminInboxListController::toggleShowUnreadOnly()
{
    // Ignored while the list is busy, so the flag cannot change under a running load or purge.
    if (anyBusy())
        return;
    showUnreadOnly = !showUnreadOnly;
    detachTask(LocalStorage::setListFilterBool(filterName, showUnreadOnly));
    clearWholeSelection();
    detachTask(loadFirst());
}

// Drops users with a blank id and later repeats, comparing trimmed ids: "a", " a " and "" leave
// just the first. Repeats would otherwise cost an extra request and be counted twice in the total.
// An empty result shows all users again.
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
    clearWholeSelection();
    co_await loadFirst();
}

// Purges the selected rows the search shows that have a recipient.
QCoro::Task<void> AdminInboxListController::purgeSelected()
{
    if (!canPurgeSelected())
        co_return;
    // The pairs go to the service and the keys to the bulk run. Both use the same test on the same
    // selection and are taken before any wait, so they describe the same rows; a change to one
    // condition must be made in the other.
    const QList<InboxRecipientPair> pairs = selectedPairs();
    QStringList keys;
    for (const QString &key : bulkIds()) {
        const std::optional<AppNotification> n = findRow(key);
        if (n && !n->recipientUserId.trimmed().isEmpty())
            keys << key;
    }
    std::shared_ptr<NotificationsUseCases> cases = useCases();
    auto run = runNoticeBulk(
        keys,
        [cases, pairs](QStringList sent) {
            // The request is started outside and handed in as a parameter, so the inner coroutine
            // owns both the call and the keys and depends on no captures while it waits. The keys
            // are needed to turn the service's deleted count and errors into a list result.
            return [](QCoro::Task<BroadcastBatchDeletedResult> call, QStringList sent) -> QCoro::Task<ListBulkResult> {
                const BroadcastBatchDeletedResult result = co_await std::move(call);
                co_return listDeleteResult(result.deleted, result.errors, sent);
            }(cases->adminPurgeRecipients(pairs), sent);
        },
        EVENT_KEY("notifications.inbox_purged"), true);
    co_await std::move(run);
}

#include "moc_admin_inbox_list_controller.cpp"
