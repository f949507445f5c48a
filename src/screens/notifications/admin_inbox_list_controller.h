#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/notifications/app_notification.h"
#include "domain/notifications/inbox_recipient_pair.h"
#include "domain/notifications/paginated_notifications.h"
#include "screens/notifications/broadcast_picked_user.h"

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
// of the selected items from their recipients' inboxes.
class AdminInboxListController : public MyController, public ListState<AppNotification, QString> {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("admin_inbox_list_table");
    static inline const QString toolbarView = QStringLiteral("admin_inbox_list_toolbar");
    static inline const QString filterName = QStringLiteral("admin_inbox_unread_only");

    explicit AdminInboxListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                      QObject *parent = nullptr);

    void onInit() override;
    void onThemeChanged() override;

    static constexpr int kPageSize = 20;

    bool showUnreadOnly = false;
    QList<BroadcastPickedUser> filterUsers;
    // Grows with every clearing of the whole selection.
    int selectionRevision = 0;

    // Rows are keyed by their recipient row key.
    const QList<AppNotification> &items() const { return rows(); }
    bool anyBusy() const { return isLoading() || isLoadingMore() || ListState::isListBusy(); }
    bool isListBusy() const override { return anyBusy(); }
    QList<AppNotification> filteredItems() const { return shownRows(); }
    // The selected rows shown that have a recipient: what a purge sends.
    QList<InboxRecipientPair> selectedPairs() const;
    bool canPurgeSelected() const;
    std::optional<AppNotification> findByKey(const QString &key) const { return findRow(key); }

    QCoro::Task<void> loadFirst(bool silent = false) { return refreshFirstPage(silent); }
    void toggleShowUnreadOnly();
    QCoro::Task<void> setFilterUsers(QList<BroadcastPickedUser> users);
    void setSearchQuery(const QString &text) { resetSearchState(text); }
    QCoro::Task<void> purgeSelected();

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<PaginatedNotifications> fetch(int page);
    QCoro::Task<ListFetch<AppNotification>> fetchRows(int page);
    QCoro::Task<ListBulkResult> purge(QList<InboxRecipientPair> pairs);
    QCoro::Task<void> refreshAfterPurge();
    void clearWholeSelection();

    std::shared_ptr<NotificationsUseCases> _useCases;
};
