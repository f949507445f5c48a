#pragma once

#include "app/observable.h"

#include <QPointer>
#include <QWidget>

class InboxCountBadge;
class QVariantAnimation;

// A count mark for an observable number, alone or with an icon, that draws
// attention when the number grows: the mark swells to 1.28 times its size
// and three rings ripple out from it over 1100 ms. The rings and the
// swelling draw over the neighbours (an overlay on the window), so the
// compact form takes only 16 x 16 px of layout.
class InboxCountBadgeHost : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRippleMs = 1100;

    // `icon` is taken over. With an icon, `overlay` puts the mark on the
    // icon's top right corner (its centre 4 px inside it), else after it.
    InboxCountBadgeHost(Observable<int>* count, QWidget* icon = nullptr, bool overlay = false, bool compact = false,
                        QWidget* parent = nullptr);
    ~InboxCountBadgeHost() override;

    // Watches another number; its value is taken without a ripple.
    void setCount(Observable<int>* count);
    int shownCount() const { return _count; }
    InboxCountBadge* mark() const { return _mark; }
    bool rippleRunning() const;
    double rippleValue() const;

    // The mark's scale for the animation value t.
    static double badgePulse(double t);

    struct Ring
    {
        double radius;
        double stroke;
        double opacity;
    };
    // The rings drawn at progress t (only those that are visible).
    static QList<Ring> rippleRings(double t);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onCountChanged();
    void placeMark();
    void endRipple();
    void placeOverlay();

    QPointer<Observable<int>> _source;
    QMetaObject::Connection _listener;
    int _count = 0;
    QWidget* _icon;
    bool _overlay;
    bool _compact;
    InboxCountBadge* _mark;
    QPointer<QWidget> _rippleLayer;
    QVariantAnimation* _ripple;
};
