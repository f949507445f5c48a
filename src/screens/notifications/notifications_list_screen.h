#pragma once

#include "domain/notifications/app_notification.h"
#include "ui/kit/list/list_screen.h"

#include <qcoro/qcorotask.h>

#include <memory>

class NotificationsListController;
class NotificationsTableBox;
class NotificationsUseCases;
class QCheckBox;
class QLabel;
class QPushButton;
class KitIconButton;

// "/app/notifications": the signed-in user's notifications, with the inbox's
// unread count, refresh, the selection bar with "mark read", the unread
// filter and the table.
class NotificationsListScreen : public ListScreen {
    Q_OBJECT
public:
    // Tests give the use cases; by default the service registry's.
    explicit NotificationsListScreen(std::shared_ptr<NotificationsUseCases> useCases = {}, QWidget *parent = nullptr);
    ~NotificationsListScreen() override;

    NotificationsListController *controller() const { return _controller; }
    NotificationsTableBox *tableBox() const { return _table; }
    QPushButton *markReadButton() const { return _markRead; }
    QCheckBox *unreadFilter() const { return _unreadFilter; }
    QLabel *unreadPill() const { return _pill; }
    QLabel *selectionText() const { return _selection; }

    // Opens a row where it points, marking it read first.
    QCoro::Task<void> open(AppNotification notification);

protected:
    void themeChanged() override;

private:
    void updateToolbar();
    void updatePill();

    NotificationsListController *_controller = nullptr;
    NotificationsTableBox *_table = nullptr;
    KitIconButton *_refresh = nullptr;
    QPushButton *_markRead = nullptr;
    QCheckBox *_unreadFilter = nullptr;
    QLabel *_pill = nullptr;
    QLabel *_selection = nullptr;
};
