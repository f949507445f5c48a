#pragma once

#include "domain/notifications/notification_broadcast.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>

class BroadcastListController;

// The broadcasts table: check box, title in the interface language, status
// badge, audience, platforms, version, send time, recipients and author.
// A click outside the check column opens the row's broadcast.
class BroadcastsTableBox : public ListTableBox {
    Q_OBJECT
public:
    BroadcastsTableBox(BroadcastListController *controller, std::function<void(NotificationBroadcast)> onOpen,
                       QWidget *parent = nullptr);

    // The badge colour of a status: pending amber, sent green, canceled
    // red, anything else grey.
    static QColor statusColor(const QString &status);
    QList<GenericTableRow> rowsFor(const QList<NotificationBroadcast> &items) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow &row) override;
    void searchChanged(const QString &text) override;

private:
    BroadcastListController *_controller;
    std::function<void(NotificationBroadcast)> _onOpen;
};
