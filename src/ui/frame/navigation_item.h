#pragma once

#include "ui/frame/left_bar_entry.h"

#include "app/observable.h"

#include <QString>

class FrameIconView;
class InboxCountBadgeHost;

// One entry of the left navigation: an indicator bar, the icon and, when
// not condensed, the title. An entry given a count shows it as a badge:
// after the title in the wide bar, over the icon's top-right corner in the
// condensed one. It is lit while its route is the current one or the
// pointer is over it; a tap replaces the whole route stack with its route.
class NavigationItem : public LeftBarEntry {
    Q_OBJECT
public:
    NavigationItem(char32_t icon, const QString& title, bool condensed, const QString& route,
                   Observable<int>* count = nullptr, QWidget* parent = nullptr);

    QString route() const { return _route; }
    QString title() const { return _title; }
    bool condensed() const { return _condensed; }
    bool hasCount() const { return _badge != nullptr; }
    // The count the badge shows (0 without one).
    int count() const;
    InboxCountBadgeHost* badge() const { return _badge; }
    bool isActive() const;
    bool isLit() const { return isActive() || hovered(); }
    // Where the badge's mark is, in the entry's coordinates; empty while it
    // shows nothing.
    QRect badgeRect() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(const QString& route);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void onTap() override;

private:
    QFont titleFont() const;
    // The title's room in the wide bar: after the icon, up to the badge.
    QRect titleRect() const;
    void placeBadge();

    char32_t _icon;
    QString _title;
    bool _condensed;
    QString _route;
    // Condensed with a count: the icon the badge sits over, drawn by itself.
    FrameIconView* _iconView = nullptr;
    InboxCountBadgeHost* _badge = nullptr;
};
