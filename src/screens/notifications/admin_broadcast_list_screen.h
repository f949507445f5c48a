#pragma once

#include "domain/notifications/create_broadcast_input.h"
#include "domain/notifications/notification_broadcast.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "screens/notifications/notice_list_screen.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class BroadcastsTableBox;
class FormOutlinedButton;
class NotificationsUseCases;
class QCheckBox;

// "/app/admin/broadcasts": the privileged users' broadcasts with the
// refresh button, the selection row (cancel, and delete for root users),
// the status chips, the table and the create button.
class AdminBroadcastListScreen : public NoticeListScreen<BroadcastListController> {
    Q_OBJECT
public:
    // Tests give the use cases and the root check; by default the service
    // registry's and the signed-in user's.
    explicit AdminBroadcastListScreen(std::shared_ptr<NotificationsUseCases> useCases = {},
                                      std::function<bool()> isRoot = {}, QWidget *parent = nullptr);

    BroadcastsTableBox *tableBox() const { return _table; }
    QCheckBox *statusChip(const QString &status) const;
    FormOutlinedButton *cancelSelectedButton() const { return _cancelSelected; }
    FormOutlinedButton *deleteSelectedButton() const { return _deleteSelected; }

    QCoro::Task<void> showCreateDialog(std::optional<CreateBroadcastInput> draft = std::nullopt);
    QCoro::Task<void> showViewDialog(NotificationBroadcast broadcast);
    QCoro::Task<bool> purgeInbox(NotificationBroadcast broadcast);
    QCoro::Task<void> cancelSelected();
    QCoro::Task<void> deleteSelected();

protected:
    void retranslate() override;
    void updateActions() override;

private:
    BroadcastsTableBox *_table = nullptr;
    FormOutlinedButton *_cancelSelected = nullptr;
    FormOutlinedButton *_deleteSelected = nullptr;
    QList<QCheckBox *> _chips;
    std::shared_ptr<NotificationsUseCases> _useCases;
};
