#pragma once

#include "domain/notifications/app_notification.h"

#include <QFrame>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class KitLoadFailed;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One notification of the bell's panel: a rounded block tinted with the
// accent colour while unread; a click opens it.
class NotificationTile : public QFrame {
    Q_OBJECT
public:
    NotificationTile(AppNotification notification, QWidget *parent = nullptr);
    const AppNotification &notification() const { return _notification; }

Q_SIGNALS:
    void tapped(const AppNotification &notification);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AppNotification _notification;
};

// The content of the bell's menu: the inbox's first unread notifications,
// "read all" and the way to the full list. While it exists it watches the
// inbox (polled more often, OS pop-ups held back).
class NotificationsInboxPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsInboxPanel(std::function<void()> closeRequest, QWidget *parent = nullptr);
    ~NotificationsInboxPanel() override;

    QPushButton *readAllButton() const { return _readAll; }
    QPushButton *showAllButton() const { return _showAll; }
    QList<NotificationTile *> tiles() const;
    // The dimmed text shown when the preview is empty; null otherwise.
    QLabel *emptyText() const { return _empty; }
    // Shown instead when the polls failed and nothing is shown.
    KitLoadFailed *failedView() const { return _failed; }

    // Opens a notification the way a tap does (also for tests).
    QCoro::Task<void> open(AppNotification notification);
    QCoro::Task<void> readAll();

private:
    void rebuild();

    std::function<void()> _close;
    QPushButton *_readAll = nullptr;
    QPushButton *_showAll = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_list = nullptr;
    QVBoxLayout *_listColumn = nullptr;
    QLabel *_empty = nullptr;
    KitLoadFailed *_failed = nullptr;
};
