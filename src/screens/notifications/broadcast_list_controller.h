#pragma once

#include "domain/notifications/broadcast_template.h"
#include "domain/notifications/notification_broadcast.h"
#include "screens/notifications/notice_list_controller.h"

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
class BroadcastListController : public NoticeListController<NotificationBroadcast> {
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

    QSet<QString> statuses{QStringLiteral("pending")};

    std::optional<QString> apiStatus() const;
    bool isRoot() const;
    // The selected rows the user sees, in row order (pending ones only for
    // cancelling).
    QStringList visibleSelectedIds(bool pendingOnly) const;
    bool canCancelSelected() const;
    bool canDeleteSelected() const;
    std::optional<NotificationBroadcast> findById(const QString &id) const { return findRow(id); }

    QCoro::Task<void> toggleStatus(QString status);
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

protected:
    void restoreFilters() override;

private:
    QCoro::Task<ListFetch<NotificationBroadcast>> fetchBroadcasts(int page);
    bool passesFilters(const NotificationBroadcast &b, const QString &search) const;

    std::function<bool()> _isRoot;
};
