#pragma once

#include "ui/kit/list/list_table_box.h"

#include "domain/notifications/app_notification.h"

#include <functional>

class NotificationsListController;

// The notifications table: check box, title (bold while unread), status,
// date; unread rows tinted. A click into a row outside the check column
// opens the row's notification.
class NotificationsTableBox : public ListTableBox {
    Q_OBJECT
public:
    NotificationsTableBox(NotificationsListController *controller, std::function<void(AppNotification)> onOpen,
                          QWidget *parent = nullptr);

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow &row) override;
    void searchChanged(const QString &text) override;

private:
    QList<GenericTableRow> rowsFor(const QList<AppNotification> &items) const;

    NotificationsListController *_controller;
    std::function<void(AppNotification)> _onOpen;
};
