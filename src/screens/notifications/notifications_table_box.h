#pragma once

#include "domain/notifications/app_notification.h"
#include "ui/kit/list/local_list_table_box.h"
#include "screens/notifications/notifications_list_controller.h"

// The notifications table: check box, title (bold while unread), status,
// date; unread rows tinted. A click into a row outside the check column
// opens the row's notification.
class NotificationsTableBox : public LocalListTableBox<NotificationsListController, AppNotification> {
    Q_OBJECT
public:
    NotificationsTableBox(NotificationsListController *controller, OnOpen onOpen, QWidget *parent = nullptr);
    QList<GenericTableRow> rowsFor(const QList<AppNotification> &items) const override;

protected:
    QList<GenericTableColumn> buildColumns() override;
};
