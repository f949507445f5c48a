#pragma once

#include "domain/notifications/notification_broadcast.h"
#include "screens/notifications/broadcast_list_controller.h"
#include "ui/kit/list/local_list_table_box.h"

// The broadcasts table: check box, title in the interface language, status
// badge, audience, platforms, version, send time, recipients and author.
// A click outside the check column opens the row's broadcast.
class BroadcastsTableBox : public LocalListTableBox<BroadcastListController, NotificationBroadcast> {
    Q_OBJECT
public:
    BroadcastsTableBox(BroadcastListController *controller, OnOpen onOpen, QWidget *parent = nullptr);

    // The badge colour of a status: pending amber, sent green, canceled
    // red, anything else grey.
    static QColor statusColor(const QString &status);
    QList<GenericTableRow> rowsFor(const QList<NotificationBroadcast> &items) const override;

protected:
    QList<GenericTableColumn> buildColumns() override;
};
