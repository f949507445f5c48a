#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/notifications/app_notification.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class NotificationsUseCases;

// Unread rows that the inbox has marked read since they were loaded, shown
// read now; the same list when nothing changed.
QList<AppNotification> applyLocallyReadNotifications(const QList<AppNotification> &items,
                                                     const std::function<bool(const QString &)> &wasMarkedRead,
                                                     bool *changed = nullptr);
// The rows the table shows: unread ones only when asked, then those whose
// title, body, recipient or status word contains the search text.
QList<AppNotification> filterNotificationItems(const QList<AppNotification> &items, const QString &query,
                                               bool unreadOnly);
// Whether filterNotificationItems keeps `notification`.
bool notificationShown(const AppNotification &notification, const QString &query, bool unreadOnly);
// Whether the status of a row matches a trimmed lower-case search text, in
// either language and by the status shown.
bool notificationStatusMatchesQuery(const AppNotification &notification, const QString &q);
QString notificationStatusLabel(const AppNotification &notification);

// The signed-in user's notifications list: pages of 20 from the service, a
// remembered unread-only filter, a local search, a selection (its list
// state), and marking read (one row or the unread rows of the selection).
class NotificationsListController : public MyController, public ListState<AppNotification, QString> {
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static inline const QString tableView = QStringLiteral("notifications_list_table");
    static inline const QString toolbarView = QStringLiteral("notifications_list_toolbar");
    static inline const QString filterName = QStringLiteral("notifications_unread_only");

    // Tests give the use cases; by default the service registry's.
    explicit NotificationsListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                         QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;
    void onThemeChanged() override;

    bool showUnreadOnly = false;
    // Grows with every clearing of the whole selection.
    int selectionEpoch = 0;

    const QList<AppNotification> &items() const { return rows(); }
    // A mark-read of the selection runs.
    bool isMarking() const { return ListState::isListBusy(); }

    QCoro::Task<void> loadFirst(bool silent = false);
    QCoro::Task<void> loadMore();
    void toggleShowUnreadOnly();
    void setSearchQuery(const QString &text) { resetSearchState(text); }
    QList<AppNotification> filteredItems() const { return shownRows(); }
    QList<AppNotification> selectedUnread() const;
    QCoro::Task<void> markSelectedRead();
    // Marks one row read; failures are shown and passed on.
    QCoro::Task<void> markRead(QString id);
    bool anyBusy() const { return isLoading() || isLoadingMore() || isMarking(); }
    bool isListBusy() const override { return anyBusy(); }

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<ListFetch<AppNotification>> fetchNotifications(int page);
    void updateAll();
    void clearWholeSelection();
    void onInboxRevision();
    void finishLoad();
    // The loaded rows the inbox has marked read since, shown read now.
    bool applyLocalReads();
    QCoro::Task<void> markMany(QList<AppNotification> rows);
    QCoro::Task<ListBulkResult> markBatch(QStringList ids);
    QCoro::Task<void> afterMarked(QStringList ids);

    std::shared_ptr<NotificationsUseCases> _useCases;
    bool _inboxMuted = false;
    bool _loadRunning = false;
    bool _inboxListening = false;
    bool _reloadPending = false;
    QMetaObject::Connection _inboxConnection;
};
