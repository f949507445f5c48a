#pragma once

#include "domain/notifications/app_notification.h"
#include "domain/notifications/inbox_recipient_pair.h"
#include "domain/notifications/paginated_notifications.h"
#include "screens/shared/notifications/broadcast_picked_user.h"
#include "screens/notifications/notice_list_controller.h"

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class NotificationsUseCases;

// One page of several users' inboxes: the items de-duplicated by row key,
// newest first (items without a time last); totals summed, the largest
// page count (at least 1).
PaginatedNotifications mergeAdminInboxPages(const QList<PaginatedNotifications> &pages, int page);

// Every user's inbox items for root users: pages of 20 from the service,
// narrowed to unread items (remembered) and to picked users (one request
// per user, merged), a local search, a selection by row key, and the purge
// of the selected items from their recipients' inboxes. The first page is
// read again after a change of language.
class AdminInboxListController : public NoticeListController<AppNotification> {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("admin_inbox_list_table");
    static inline const QString toolbarView = QStringLiteral("admin_inbox_list_toolbar");
    static inline const QString filterName = QStringLiteral("admin_inbox_unread_only");

    explicit AdminInboxListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                      QObject *parent = nullptr);

    bool showUnreadOnly = false;
    QList<BroadcastPickedUser> filterUsers;

    // Rows are keyed by their recipient row key.
    // The selected rows shown that have a recipient: what a purge sends.
    QList<InboxRecipientPair> selectedPairs() const;
    bool canPurgeSelected() const;
    std::optional<AppNotification> findByKey(const QString &key) const { return findRow(key); }

    void toggleShowUnreadOnly();
    QCoro::Task<void> setFilterUsers(QList<BroadcastPickedUser> users);
    QCoro::Task<void> purgeSelected();

protected:
    void restoreFilters() override;

private:
    QCoro::Task<PaginatedNotifications> fetch(int page);
    QCoro::Task<ListFetch<AppNotification>> fetchRows(int page);

    // The language the items were read in.
    QString _language;
};
