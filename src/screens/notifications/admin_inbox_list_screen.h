#pragma once

#include "domain/notifications/app_notification.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "screens/notifications/notice_list_screen.h"

#include <QCoroTask>

#include <memory>

class AdminInboxTableBox;
class FormOutlinedButton;
class NotificationsUseCases;
class QCheckBox;
class QLabel;

// "/app/admin/inbox": every user's inbox items for root users, with the
// selection row (purge), the user filter, the unread filter and the table;
// a row opens its delivery report.
class AdminInboxListScreen : public NoticeListScreen<AdminInboxListController> {
    Q_OBJECT
public:
    explicit AdminInboxListScreen(std::shared_ptr<NotificationsUseCases> useCases = {}, QWidget *parent = nullptr);

    AdminInboxTableBox *tableBox() const { return _table; }
    FormOutlinedButton *purgeButton() const { return _purge; }
    FormOutlinedButton *userFilterButton() const { return _pickUser; }
    QLabel *filterLabel() const { return _filterLabel; }
    QCheckBox *unreadFilter() const { return _unread; }

    QCoro::Task<void> pickUserFilter();
    QCoro::Task<void> purgeSelected();
    QCoro::Task<void> open(AppNotification item);
    QCoro::Task<void> openContent(AppNotification item);

protected:
    void retranslate() override;
    void updateActions() override;

private:
    AdminInboxTableBox *_table = nullptr;
    FormOutlinedButton *_purge = nullptr;
    FormOutlinedButton *_pickUser = nullptr;
    QLabel *_filterLabel = nullptr;
    QCheckBox *_unread = nullptr;
    std::shared_ptr<NotificationsUseCases> _useCases;
};
