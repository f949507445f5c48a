#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

class FrameIconView;
class InboxCountBadgeHost;

// The bell of the frame's notifications menu with the inbox's unread count
// as a badge over its top-right corner: nothing at 0, the number up to 99,
// "99+" from 100, and a pulse with rings when the count grows.
class NotificationsBellButton : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsBellButton(int iconSize, QWidget* parent = nullptr);

    // The count the badge shows.
    int count() const;
    InboxCountBadgeHost* badge() const { return _badge; }
    FrameIconView* icon() const { return _icon; }
    // Where the badge's mark is, in the button's coordinates; empty while
    // it shows nothing.
    QRect badgeRect() const;
    void setColor(const QColor& color);

private:
    QColor _color;
    FrameIconView* _icon;
    InboxCountBadgeHost* _badge;
};
