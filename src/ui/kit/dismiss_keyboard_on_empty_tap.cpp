/*
 * Takes the focus away when a tap inside a scope widget hits nothing editable. One event filter on
 * the application feeds this: a press stores its position in _down, moves and scrolls can mark it
 * as dragged, and the release judges the pair and clears both. The filter returns false in every
 * case, so widgets still get their events.
 */
#include "ui/kit/dismiss_keyboard_on_empty_tap.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <cmath>

namespace {

// Line edits and spin boxes count even when read-only; the other kinds only while they accept
// typing.
bool isEditable(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
        return true;
    }
    if (const auto* edit = qobject_cast<const QTextEdit*>(w)) {
        return !edit->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return !plain->isReadOnly();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        return combo->isEditable();
    }
    return false;
}

double distance(QPoint a, QPoint b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

// The box around the focused field: its label and border count as part of
// it. Walks up from the field while the ancestor stays close to its size.
bool focusedFieldChromeContains(QPoint globalPos)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->isVisible()) {
        return false;
    }
    QWidget* candidate = focused;
    QWidget* ancestor = focused->parentWidget();
    // Each limit compares with the last accepted box, not with the field, so small steps add up:
    // from a field 200 wide, a wrapper of 260 passes (limit 280), then one of 330 (limit 340). An
    // ancestor with several layout items also ends the walk once it is over 24 px taller, since it
    // can hold other fields.
    for (int step = 0; ancestor && step < 16; ++step, ancestor = ancestor->parentWidget()) {
        if (ancestor->size().isEmpty()) {
            continue;
        }
        if (qobject_cast<QAbstractScrollArea*>(ancestor) || ancestor->isWindow()) {
            break;
        }
        if (ancestor->layout() && ancestor->layout()->count() > 1
            && ancestor->height() > candidate->height() + 24) {
            break;
        }
        if (ancestor->width() > candidate->width() + 80) {
            break;
        }
        if (ancestor->width() > 40 && ancestor->height() > 0) {
            candidate = ancestor;
        }
    }
    return candidate->rect().contains(candidate->mapFromGlobal(globalPos));
}

} // namespace

void dismissKeyboardOnEmptyTap()
{
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
}

void ensureFocusedImeFieldVisible()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->isVisible()) {
        return;
    }
    for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(focused)) {
            continue;
        }
        // The offset within the content is the scroll value that brings the field to the top.
        // Inner areas go first, so an outer one measures the field where the inner scroll left it.
        const int top = focused->mapTo(area->widget(), QPoint(0, 0)).y();
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(std::clamp(top, bar->minimum(), bar->maximum()));
    }
}

DismissKeyboardOnEmptyTap::DismissKeyboardOnEmptyTap(QWidget* scope)
    : QObject(scope)
    , _scope(scope)
{
    // On the application, because a filter on the scope itself would not see events sent to its
    // children.
    qApp->installEventFilter(this);
}

bool DismissKeyboardOnEmptyTap::hitEditable(QWidget* target, QPoint globalPos)
{
    if (focusedFieldChromeContains(globalPos)) {
        return true;
    }
    // The widget hit can be an inner part, such as the viewport of a text edit, so its parents are
    // asked too.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (isEditable(w)) {
            return true;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return false;
}

bool DismissKeyboardOnEmptyTap::inScope(QObject* watched) const
{
    // isAncestorOf() is false for the widget itself, hence the separate comparison, and for
    // widgets in another window, such as a dialog over the scope.
    auto* w = qobject_cast<QWidget*>(watched);
    return w && _scope && (w == _scope || _scope->isAncestorOf(w));
}

bool DismissKeyboardOnEmptyTap::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (inScope(watched)) {
            _down = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            _dragged = false;
        }
        break;
    case QEvent::MouseMove:
        // Exactly 18 px is still a tap: 12 across and 12 down is about 17, 13 and 13 about 18.4.
        // The mark stays even if the pointer comes back.
        if (_down && inScope(watched)
            && distance(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(), *_down) > kSlop) {
            _dragged = true;
        }
        break;
    case QEvent::Wheel:
    case QEvent::Scroll:
        if (_down && inScope(watched)) {
            _dragged = true; // any scroll between press and release
        }
        break;
    case QEvent::TouchCancel:
        _down.reset();
        _dragged = false;
        break;
    case QEvent::MouseButtonRelease: {
        if (!inScope(watched)) {
            break;
        }
        const std::optional<QPoint> down = _down;
        const bool dragged = _dragged;
        // Cleared before judging: a release that a child ignores is sent on to its parent and
        // passes here again, then finding no press.
        _down.reset();
        _dragged = false;
        const QPoint up = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!down || dragged || distance(up, *down) > kSlop) {
            break;
        }
        if (!hitEditable(qobject_cast<QWidget*>(watched), up)) {
            dismissKeyboardOnEmptyTap();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

#include "moc_dismiss_keyboard_on_empty_tap.cpp"
