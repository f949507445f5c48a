#pragma once

#include "app/list/list_table_controller.h"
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
class BroadcastListController : public MyController, public ListTableController {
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

    QList<NotificationBroadcast> items;
    QStringList selectedIds; // insertion order
    bool loading = false;
    bool loadingMore = false;
    bool busy = false;
    QString searchQuery;
    QSet<QString> statuses{QStringLiteral("pending")};
    // page, total and totalPages: the paging position (ListTableController).
    int selectionRevision = 0;

    QList<NotificationBroadcast> filteredItems() const;
    std::optional<QString> apiStatus() const;
    int selectedCount() const { return int(selectedIds.size()); }
    bool isSelected(const QString &id) const { return selectedIds.contains(id); }
    bool isRoot() const;
    // The selected rows the user sees, in row order (pending ones only for
    // cancelling).
    QStringList visibleSelectedIds(bool pendingOnly) const;
    bool canCancelSelected() const;
    bool canDeleteSelected() const;
    std::optional<NotificationBroadcast> findById(const QString &id) const;

    QCoro::Task<void> loadFirst(bool silent = false);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> toggleStatus(QString status);
    void setSelected(const QString &id, bool checked);
    void selectAllFiltered() override;
    void deselectAllFiltered() override;
    void setSearchQuery(const QString &text);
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
    bool anyBusy() const { return loading || loadingMore || busy; }

    // ListTableController
    MyController *listViewController() override { return this; }
    void resetSearchState(const QString &text) override { setSearchQuery(text); }
    void setRowSelected(const QString &id, bool selected) override { setSelected(id, selected); }
    bool isRowSelected(const QString &id) const override { return isSelected(id); }
    bool isListBusy() const override { return anyBusy(); }

private:
    std::shared_ptr<NotificationsUseCases> useCases();
    void updateAll();
    void updateTable();
    void clearSelection();

    std::shared_ptr<NotificationsUseCases> _useCases;
    std::function<bool()> _isRoot;
    quint64 _loadTicket = 0;
};
