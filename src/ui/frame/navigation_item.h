#pragma once

#include "ui/frame/left_bar_entry.h"

#include <QString>

// One entry of the left navigation: an indicator bar, the icon and, when
// not condensed, the title and an optional count badge. It is lit while
// its route is the current one or the pointer is over it; a tap replaces
// the whole route stack with its route.
class NavigationItem : public LeftBarEntry {
    Q_OBJECT
public:
    NavigationItem(char32_t icon, const QString& title, bool condensed, const QString& route,
                   bool hasCount = false, QWidget* parent = nullptr);

    QString route() const { return _route; }
    QString title() const { return _title; }
    bool condensed() const { return _condensed; }
    bool hasCount() const { return _hasCount; }
    int count() const { return _count; }
    bool isActive() const;
    bool isLit() const { return isActive() || hovered(); }
    // Where the count badge is drawn; empty while it shows nothing.
    QRect badgeRect() const;

    void setCount(int count);
    QSize sizeHint() const override;

    // The text a count badge shows: nothing below 1, "99+" above 99.
    static QString badgeText(int count);

Q_SIGNALS:
    void tapped(const QString& route);

protected:
    void paintEvent(QPaintEvent* event) override;
    void onTap() override;

private:
    char32_t _icon;
    QString _title;
    bool _condensed;
    QString _route;
    bool _hasCount;
    int _count = 0;
};
