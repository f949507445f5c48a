/*
 * Holds a field's text and emits textChanged when it really changes, so a listener writing the
 * same text back causes no loop.
 */
#include "app/forms/form_text_controller.h"

FormTextController::FormTextController(QString text, QObject *parent)
    : QObject(parent)
    , _text(std::move(text))
{
}

void FormTextController::setText(const QString &text)
{
    if (_text == text)
        return;
    _text = text;
    Q_EMIT textChanged(_text);
}

void FormTextController::clear()
{
    setText(QString());
}

#include "moc_form_text_controller.cpp"
