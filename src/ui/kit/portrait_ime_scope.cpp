/*
 * Lets the child fill the wrapper with no margins of its own, and puts a DismissKeyboardOnEmptyTap
 * on the wrapper.
 */
#include "ui/kit/portrait_ime_scope.h"

#include "ui/kit/dismiss_keyboard_on_empty_tap.h"

#include <QVBoxLayout>

PortraitImeScope::PortraitImeScope(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    new DismissKeyboardOnEmptyTap(this);
}

#include "moc_portrait_ime_scope.cpp"
