#pragma once

#include "domain/notifications/app_notification.h"
#include "screens/notifications/admin_inbox_list_controller.h"
#include "ui/kit/list/local_list_table_box.h"

// The administrative inbox table: check box, title (bold while unread),
// recipient, read-state badge and date, unread rows tinted. A click
// outside the check column opens the row's delivery report.
class AdminInboxTableBox : public LocalListTableBox<AdminInboxListController, AppNotification> {
    Q_OBJECT
public:
    AdminInboxTableBox(AdminInboxListController *controller, OnOpen onOpen, QWidget *parent = nullptr);

    QList<GenericTableRow> rowsFor(const QList<AppNotification> &items) const override;

protected:
    QList<GenericTableColumn> buildColumns() override;
};
