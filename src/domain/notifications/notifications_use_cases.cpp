/*
 * Forwards most inbox, push and broadcast operations to the repository, returning its task
 * directly, and adds two searches of its own. Some forwards also reorder arguments or fill in
 * fixed ones, such as a page size of 20. listAllUnread and findById are coroutines that read the
 * inbox one page after another, within the limits set by the constants below. Both go back to
 * `_repository` after each wait, so this object must outlive their tasks.
 */
#include "domain/notifications/notifications_use_cases.h"

namespace {

// With 100 rows a page, the two searches see at most 20 * 100 = 2000 notifications.
constexpr int kMaxPages = 20;
constexpr int kPageSize = 100;

} // namespace

// A null pointer is not caught here, and every method dereferences it.
NotificationsUseCases::NotificationsUseCases(std::shared_ptr<NotificationsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<PaginatedNotifications> NotificationsUseCases::list(int limit, int page, bool onlyUnread) {
    // The repository expects `onlyUnread` before `page`, the reverse of this method's order.
    // Passing the arguments straight through would compile, because int and bool convert to each
    // other, but would give a wrong page and filter.
    return _repository->list(limit, onlyUnread, page);
}

QCoro::Task<qint64> NotificationsUseCases::unreadCount() { return _repository->unreadCount(); }

QCoro::Task<void> NotificationsUseCases::markRead(QString id) { return _repository->markRead(id); }

QCoro::Task<MarkNotificationsReadBatchResult> NotificationsUseCases::markReadBatch(QStringList ids) {
    return _repository->markReadBatch(ids);
}

QCoro::Task<void> NotificationsUseCases::markAllRead() { return _repository->markAllRead(); }

QCoro::Task<void> NotificationsUseCases::registerPushDevice(QString endpoint, QString language, QString platform,
                                                            QString version) {
    // The two null strings fill the `auth` and `p256dh` positions, and "windows" goes in as the
    // user agent; `platform` still comes from the caller.
    return _repository->registerPushDevice(QString(), endpoint, language, QString(), platform,
                                           QStringLiteral("windows"), version);
}

QCoro::Task<void> NotificationsUseCases::unregisterPushDevice(QString endpoint) {
    return _repository->unregisterPushDevice(endpoint);
}

QCoro::Task<PaginatedNotifications> NotificationsUseCases::adminList(bool onlyUnread, int page,
                                                                     std::optional<QString> userId) {
    // The page size is fixed, so callers must count their pages in steps of 20.
    return _repository->adminList(20, onlyUnread, page, userId);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsUseCases::adminPurgeRecipients(QList<InboxRecipientPair> items) {
    return _repository->adminPurgeRecipients(items);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsUseCases::purgeIssueInbox(QStringList issueIds,
                                                                                QStringList userIds) {
    return _repository->purgeIssueInbox(issueIds, userIds);
}

QCoro::Task<QList<AppNotification>> NotificationsUseCases::listAllUnread() {
    QList<AppNotification> unread;
    // One page is assumed until the first answer brings the real count, so the first request is
    // always made.
    int pageCount = 1;
    for (int page = 1; page <= pageCount && page <= kMaxPages; ++page) {
        const PaginatedNotifications p = co_await _repository->list(kPageSize, true, page);
        for (const AppNotification &n : p.items) {
            // Rows are checked again although only unread ones were requested, so a read row in
            // the answer does not get into the result.
            if (!n.readAt)
                unread.append(n);
        }
        // The count is refreshed from every answer. With 3 pages the loop asks for 1, 2 and 3;
        // with 35 it stops after 20 and the result is cut short without any sign of it.
        pageCount = std::max(p.totalPages, 1);
        // An empty page ends the walk even if the reported count promises more.
        if (p.items.isEmpty())
            break;
    }
    co_return unread;
}

// Searches read and unread rows alike, page by page, and returns at the first match. None can mean
// a blank id, no such notification, or one beyond the page limit.
QCoro::Task<std::optional<AppNotification>> NotificationsUseCases::findById(QString id) {
    const QString wanted = id.trimmed();
    if (wanted.isEmpty())
        co_return std::nullopt;
    for (int page = 1; page <= kMaxPages; ++page) {
        const PaginatedNotifications p = co_await _repository->list(kPageSize, false, page);
        for (const AppNotification &n : p.items) {
            if (n.id == wanted)
                co_return n;
        }
        // A reported count of 0 also ends the search here, after the first page.
        if (p.items.isEmpty() || page >= p.totalPages)
            break;
    }
    co_return std::nullopt;
}

QCoro::Task<PaginatedBroadcasts> NotificationsUseCases::listBroadcasts(int page, std::optional<QString> status) {
    // Also fixed at 20 rows a page, unlike listBroadcastRecipients, where the caller chooses the
    // limit.
    return _repository->listBroadcasts(20, page, status);
}

QCoro::Task<NotificationBroadcast> NotificationsUseCases::createBroadcast(CreateBroadcastInput input) {
    return _repository->createBroadcast(input);
}

QCoro::Task<NotificationBroadcast> NotificationsUseCases::cancelBroadcast(QString id) {
    return _repository->cancelBroadcast(id);
}

QCoro::Task<BroadcastBatchCanceledResult> NotificationsUseCases::cancelBroadcastsBatch(QStringList ids) {
    return _repository->cancelBroadcastsBatch(ids);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsUseCases::deleteBroadcastsBatch(QStringList ids) {
    return _repository->deleteBroadcastsBatch(ids);
}

QCoro::Task<PaginatedBroadcastRecipients> NotificationsUseCases::listBroadcastRecipients(
    QString id, int limit, int page, std::optional<QString> search) {
    return _repository->listBroadcastRecipients(id, limit, page, search);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsUseCases::purgeBroadcastRecipients(QString id,
                                                                                         QStringList userIds) {
    return _repository->purgeBroadcastRecipients(id, userIds);
}

QCoro::Task<std::optional<BroadcastReportRecipient>> NotificationsUseCases::findBroadcastRecipient(
    QString broadcastId, QString userId) {
    // The paging for this search happens inside the repository, so kMaxPages does not apply to it.
    return _repository->findBroadcastRecipient(broadcastId, userId);
}

QCoro::Task<BroadcastTemplate> NotificationsUseCases::createBroadcastTemplate(BroadcastTemplateInput input) {
    return _repository->createBroadcastTemplate(input);
}

QCoro::Task<BroadcastTemplate> NotificationsUseCases::getBroadcastTemplate(QString id) {
    return _repository->getBroadcastTemplate(id);
}

QCoro::Task<BroadcastTemplate> NotificationsUseCases::updateBroadcastTemplate(QString id,
                                                                              BroadcastTemplateInput input) {
    return _repository->updateBroadcastTemplate(id, input);
}

QCoro::Task<PaginatedBroadcastTemplates> NotificationsUseCases::listBroadcastTemplates(int limit, int page) {
    return _repository->listBroadcastTemplates(limit, page);
}

QCoro::Task<BroadcastBatchDeletedResult> NotificationsUseCases::deleteBroadcastTemplatesBatch(QStringList ids) {
    return _repository->deleteBroadcastTemplatesBatch(ids);
}
