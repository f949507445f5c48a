#pragma once

#include "app/list/list_table_controller.h"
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
class AdminInboxListController : public MyController, public ListTableController {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("admin_inbox_list_table");
    static inline const QString toolbarView = QStringLiteral("admin_inbox_list_toolbar");
    static inline const QString filterName = QStringLiteral("admin_inbox_unread_only");

    explicit AdminInboxListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                      QObject *parent = nullptr);

    void onInit() override;
    void onThemeChanged() override;

    QList<AppNotification> items;
    QStringList selectedKeys; // insertion order
    bool loading = false;
    bool loadingMore = false;
    bool purging = false;
    bool showUnreadOnly = false;
    QString searchQuery;
    QList<BroadcastPickedUser> filterUsers;
    int selectionRevision = 0;

    bool anyBusy() const { return loading || loadingMore || purging; }
    QList<AppNotification> filteredItems() const;
    int selectedCount() const { return int(selectedKeys.size()); }
    bool isSelected(const QString &key) const { return selectedKeys.contains(key); }
    QList<InboxRecipientPair> selectedPairs() const;
    bool canPurgeSelected() const;
    std::optional<AppNotification> findByKey(const QString &key) const;

    QCoro::Task<void> loadFirst(bool silent = false);
    QCoro::Task<void> loadMore();
    void toggleShowUnreadOnly();
    QCoro::Task<void> setFilterUsers(QList<BroadcastPickedUser> users);
    void setSearchQuery(const QString &text);
    void setSelected(const QString &key, bool checked);
    QCoro::Task<void> purgeSelected();

    // ListTableController
    MyController *listViewController() override { return this; }
    void resetSearchState(const QString &text) override { setSearchQuery(text); }
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    void setRowSelected(const QString &id, bool selected) override { setSelected(id, selected); }
    bool isRowSelected(const QString &id) const override { return isSelected(id); }
    bool isListBusy() const override { return anyBusy(); }

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<PaginatedNotifications> fetch(int page);
    void updateAll();
    void updateTable();
    void clearSelection();

    std::shared_ptr<NotificationsUseCases> _useCases;
    quint64 _loadTicket = 0;
};
