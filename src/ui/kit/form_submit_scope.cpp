/*
 * Turns an Enter press that no widget inside handles into one call of a stored submit action. A
 * key event that the focused widget ignores climbs through its parents to keyPressEvent, which
 * tests it with isSubmitKey and runs the action; other keys go on to the base class. The first
 * show gives the scope itself the focus, unless a widget inside already holds it, because key
 * events reach it only from the focused widget upwards.
 */
#include "ui/kit/form_submit_scope.h"

#include "ui/kit/kit_invoke.h"

#include <QKeyEvent>
#include <QVBoxLayout>

FormSubmitScope::FormSubmitScope(QWidget* child, std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent)
    , _layout(new QVBoxLayout(this))
    , _child(child)
    , _onSubmit(std::move(onSubmit))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    setFocusPolicy(Qt::ClickFocus);
    if (child) {
        _layout->addWidget(child);
    }
}

void FormSubmitScope::setOnSubmit(std::function<void()> onSubmit)
{
    _onSubmit = std::move(onSubmit);
}

bool FormSubmitScope::isSubmitKey(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    // KeypadModifier is left out of the set: Qt reports it with the keypad's Enter, which must
    // still submit.
    const Qt::KeyboardModifiers blocking = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    return (event->modifiers() & blocking) == 0;
}

void FormSubmitScope::keyPressEvent(QKeyEvent* event)
{
    if (isSubmitKey(event)) {
        // Accepted with or without an action, so the key does not climb on to a parent such as a
        // QDialog with a default button.
        event->accept();
        if (_onSubmit) {
            // Copy first: the action may replace or clear it.
            const std::function<void()> submit = _onSubmit;
            kitInvoke(submit);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormSubmitScope::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_focusedOnce) {
        return;
    }
    _focusedOnce = true;
    // Keep a field inside that already asked for the focus.
    QWidget* focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused)) {
        setFocus(Qt::OtherFocusReason);
    }
}

#include "moc_form_submit_scope.cpp"
