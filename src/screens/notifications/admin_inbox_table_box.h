#pragma once

#include "domain/notifications/app_notification.h"
#include "ui/kit/list/list_table_box.h"

#include <functional>

class AdminInboxListController;

// The administrative inbox table: check box, title (bold while unread),
// recipient, read-state badge and date, unread rows tinted. A click
// outside the check column opens the row's delivery report.
class AdminInboxTableBox : public ListTableBox {
    Q_OBJECT
public:
    AdminInboxTableBox(AdminInboxListController *controller, std::function<void(AppNotification)> onOpen,
                       QWidget *parent = nullptr);

    QList<GenericTableRow> rowsFor(const QList<AppNotification> &items) const;

protected:
    QList<GenericTableColumn> buildColumns() override;
    QCoro::Task<GenericTablePage> fetchRows(bool reset) override;
    QList<GenericTableRow> shownRows() const override;
    void rowTapped(const GenericTableRow &row) override;
    void searchChanged(const QString &text) override;

private:
    AdminInboxListController *_controller;
    std::function<void(AppNotification)> _onOpen;
};
