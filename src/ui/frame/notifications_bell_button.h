#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

// The bell of the frame's notifications menu with the inbox's unread count
// over its top-right corner: nothing at 0, the number up to 99, "99+" from
// 100. Follows NotificationsInboxService's count while it exists.
class NotificationsBellButton : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsBellButton(int iconSize, QWidget* parent = nullptr);

    int count() const { return _count; }
    // Where the badge is drawn; empty while it shows nothing.
    QRect badgeRect() const;
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setCount(int count);

    int _px;
    int _count = 0;
    QColor _color;
};
