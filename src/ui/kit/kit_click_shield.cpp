/*
 * Swallows the mouse events of a click that follows closely on the press that closed a window.
 * arm() records that press and installs an event filter on the application; eventFilter compares
 * later presses with it, notes the swallowed buttons in _held and withholds their releases and
 * moves as well. The filter stays installed until disarm(), which eventFilter calls once the
 * events show that the double click is over.
 */
#include "ui/kit/kit_click_shield.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace {

// The application object owns the shield; the pointer turns null when the shield is deleted, and
// arm() then makes a new one.
QPointer<KitClickShield>& shieldInstance()
{
    static QPointer<KitClickShield> instance;
    return instance;
}

} // namespace

KitClickShield::KitClickShield(QObject* parent)
    : QObject(parent)
{
}

void KitClickShield::arm(const Press& closing)
{
    QPointer<KitClickShield>& shield = shieldInstance();
    if (!shield) {
        shield = new KitClickShield(QCoreApplication::instance());
    }
    shield->_closing = closing;
    shield->_held = {};
    if (!shield->_armed) {
        shield->_armed = true;
        QCoreApplication::instance()->installEventFilter(shield);
    }
}

bool KitClickShield::isArmed()
{
    const QPointer<KitClickShield>& shield = shieldInstance();
    return shield && shield->_armed;
}

void KitClickShield::disarm()
{
    _armed = false;
    _held = {};
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KitClickShield::withinDoubleClick(const QMouseEvent* event) const
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = event->globalPosition() - _closing.globalPosition;
    // The distance is taken per axis: with a limit of 5, a move of (4, 5) still matches and (6, 0)
    // does not.
    return !pastDoubleClick(event) && event->button() == _closing.button
           && qMax(qAbs(moved.x()), qAbs(moved.y())) <= hints->mouseDoubleClickDistance();
}

bool KitClickShield::pastDoubleClick(const QMouseEvent* event) const
{
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // An event stamped before the closing press counts as past too; testing that first keeps the
    // unsigned subtraction from wrapping. With an interval of 400, a press at 1000 still covers an
    // event at 1400, but not one at 1401.
    return event->timestamp() < _closing.timestamp || event->timestamp() - _closing.timestamp > interval;
}

bool KitClickShield::eventFilter(QObject* watched, QEvent* event)
{
    // Taken at the window: the widgets beneath never hear of it.
    if (!_armed || !watched->isWindowType()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (withinDoubleClick(e)) {
            _held |= e->button();
            return true;
        }
        // While a button is held the filter must stay, or that button's release would reach the
        // window without its press.
        if (!_held) {
            disarm();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (_held.testFlag(e->button())) {
            _held.setFlag(e->button(), false);
            // Inside the interval the shield stays armed after the release; a later move or press
            // lifts it.
            if (!_held && pastDoubleClick(e)) {
                disarm();
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (_held) {
            return true; // no drag from a press that was kept away
        }
        if (pastDoubleClick(e)) {
            disarm();
        }
        return false;
    }
    default:
        return false;
    }
}

#include "moc_kit_click_shield.cpp"
