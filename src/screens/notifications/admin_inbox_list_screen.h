#pragma once

#include "domain/notifications/app_notification.h"
#include "ui/kit/list/list_screen.h"

#include <QCoroTask>

#include <memory>

class AdminInboxListController;
class AdminInboxTableBox;
class FormOutlinedButton;
class KitIconButton;
class MyText;
class NotificationsUseCases;
class QCheckBox;
class QLabel;

// "/app/admin/inbox": every user's inbox items for root users, with the
// selection row (purge), the user filter, the unread filter and the table;
// a row opens its delivery report.
class AdminInboxListScreen : public ListScreen {
    Q_OBJECT
public:
    explicit AdminInboxListScreen(std::shared_ptr<NotificationsUseCases> useCases = {}, QWidget *parent = nullptr);
    ~AdminInboxListScreen() override;

    AdminInboxListController *controller() const { return _controller; }
    AdminInboxTableBox *tableBox() const { return _table; }
    FormOutlinedButton *purgeButton() const { return _purge; }
    FormOutlinedButton *userFilterButton() const { return _pickUser; }
    QLabel *filterLabel() const { return _filterLabel; }
    QCheckBox *unreadFilter() const { return _unread; }
    MyText *selectionText() const { return _selection; }

    QCoro::Task<void> pickUserFilter();
    QCoro::Task<void> purgeSelected();
    QCoro::Task<void> open(AppNotification item);
    QCoro::Task<void> openContent(AppNotification item);

protected:
    void themeChanged() override;

private:
    void updateToolbar();

    AdminInboxListController *_controller = nullptr;
    AdminInboxTableBox *_table = nullptr;
    KitIconButton *_refresh = nullptr;
    MyText *_selection = nullptr;
    FormOutlinedButton *_purge = nullptr;
    FormOutlinedButton *_pickUser = nullptr;
    QLabel *_filterLabel = nullptr;
    QCheckBox *_unread = nullptr;
    std::shared_ptr<NotificationsUseCases> _useCases;
};
