#pragma once

#include <QObject>
#include <QPointF>

class QMouseEvent;

// The next click of the double click whose first click closed a modal
// window: its press, the double click Qt makes of it, its release and any
// drag of it. None of them reaches the window beneath, where it would act on
// whatever lies under the pointer (another row, another button). (The
// release of the closing click itself goes, by Qt's rule, to the window that
// had its press, or to none.)
//
// The next click counts as the same double click on Qt's own terms: within
// the double-click interval of the closing press (by the events' time
// stamps) and within the double-click distance of it. Any other click goes
// through, and the shield lifts itself at the first mouse event past that
// interval. Events are taken at the window, before any widget sees them.
class KitClickShield : public QObject
{
    Q_OBJECT

public:
    // The press that closed a window.
    struct Press
    {
        quint64 timestamp = 0;
        QPointF globalPosition;
        Qt::MouseButton button = Qt::NoButton;
    };

    // Shields the windows from the next click of `closing`'s double click.
    static void arm(const Press& closing);
    static bool isArmed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KitClickShield(QObject* parent);
    bool withinDoubleClick(const QMouseEvent* event) const;
    bool pastDoubleClick(const QMouseEvent* event) const;
    void disarm();

    Press _closing;
    // Buttons whose press was kept from the windows: their moves and
    // releases are kept too.
    Qt::MouseButtons _held;
    bool _armed = false;
};
