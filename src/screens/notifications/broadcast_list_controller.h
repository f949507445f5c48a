#pragma once

#include "app/list/list_state.h"
#include "app/my_controller.h"
#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/notification_broadcast.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class NotificationsUseCases;
struct CreateBroadcastInput;

// The administrators' broadcasts: pages of 20 under a remembered status
// filter, a local search, a selection, and create, cancel, delete and the
// purge of recipients' inbox copies. Cancel, delete and purge act only on
// rows the user sees (loaded, and passing the filter and the search).
class BroadcastListController : public MyController, public ListState<NotificationBroadcast, QString> {
    Q_OBJECT

public:
    static inline const QString tableView = QStringLiteral("broadcast_list_table");
    static inline const QString toolbarView = QStringLiteral("broadcast_list_toolbar");
    static inline const QString filterName = QStringLiteral("admin_broadcasts_statuses");
    static const QStringList &allStatuses();

    // Tests give the use cases and the root check; by default the service
    // registry's and the signed-in user's role bits.
    explicit BroadcastListController(std::shared_ptr<NotificationsUseCases> useCases = {},
                                     std::function<bool()> isRoot = {}, QObject *parent = nullptr);

    void onInit() override;
    void onThemeChanged() override;

    static constexpr int kPageSize = 20;

    QSet<QString> statuses{QStringLiteral("pending")};
    // Grows with every clearing of the whole selection.
    int selectionRevision = 0;

    const QList<NotificationBroadcast> &items() const { return rows(); }
    QList<NotificationBroadcast> filteredItems() const { return shownRows(); }
    std::optional<QString> apiStatus() const;
    bool isRoot() const;
    // The selected rows the user sees, in row order (pending ones only for
    // cancelling).
    QStringList visibleSelectedIds(bool pendingOnly) const;
    bool canCancelSelected() const;
    bool canDeleteSelected() const;
    std::optional<NotificationBroadcast> findById(const QString &id) const { return findRow(id); }

    QCoro::Task<void> loadFirst(bool silent = false) { return refreshFirstPage(silent); }
    QCoro::Task<void> toggleStatus(QString status);
    void setSearchQuery(const QString &text) { resetSearchState(text); }
    QCoro::Task<void> cancelSelected();
    QCoro::Task<void> deleteSelected();
    QCoro::Task<bool> cancelBroadcast(QString id);
    QCoro::Task<bool> purgeRecipients(QString broadcastId, QStringList userIds);
    QCoro::Task<bool> createBroadcast(CreateBroadcastInput input);

    // The first 100 templates, for the create dialog's choice; failures
    // reach the caller.
    QCoro::Task<QList<BroadcastTemplate>> loadTemplatesForPicker();
    QCoro::Task<BroadcastTemplate> loadTemplate(QString id);

    static bool isPurgeFatalError(const QString &text);
    bool anyBusy() const { return isLoading() || isLoadingMore() || ListState::isListBusy(); }
    bool isListBusy() const override { return anyBusy(); }

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    QCoro::Task<ListFetch<NotificationBroadcast>> fetchBroadcasts(int page);
    bool passesFilters(const NotificationBroadcast &b, const QString &search) const;
    // One bulk call over the visible selected ids (pending ones only for
    // cancelling), then the inbox (after a delete) and the list again.
    QCoro::Task<void> runVisibleBulk(bool pendingOnly, std::function<QCoro::Task<ListBulkResult>(QStringList)> call,
                                     QString doneEvent, bool refreshInbox);
    QCoro::Task<void> refreshAfterBulk(bool refreshInbox);
    void clearWholeSelection();
    void updateAll();

    std::shared_ptr<NotificationsUseCases> _useCases;
    std::function<bool()> _isRoot;
};
