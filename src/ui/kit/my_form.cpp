/*
 * Ties a group of fields to a validator and to one submit action. The validator calls back through
 * the FormState methods, which run over the fields, while an event filter on the widgets below
 * catches Enter. The validator pointer becomes null through detach() or validatorDestroyed(),
 * after which the form no longer calls it.
 */
#include "ui/kit/my_form.h"

#include "app/forms/my_form_validator.h"
#include "ui/kit/morlan_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>

MyForm::MyForm(MyFormValidator *validator, std::function<void()> onSubmit, QWidget *parent)
    : QWidget(parent)
    , _validator(validator)
    , _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("MyForm"));
    if (_validator)
        _validator->attachForm(this);
}

MyForm::~MyForm()
{
    // Unregisters before the object goes, so the validator is not left holding a dead form.
    detach();
}

void MyForm::detach()
{
    if (_validator)
        _validator->detachForm(this);
    _validator = nullptr;
}

void MyForm::addField(MorlanTextField *field)
{
    _fields.append(field);
    watch(field);
}

// Walks the whole widget subtree as it stands now. Watching an object twice is harmless, since Qt
// moves an already installed filter instead of adding a second one.
void MyForm::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children()) {
        if (child->isWidgetType())
            watch(child);
    }
}

void MyForm::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        watch(event->child());
}

bool MyForm::validateFields()
{
    bool passed = true;
    for (const auto &f : std::as_const(_fields)) {
        // There is no early exit: later fields are validated even after one has failed.
        if (f && !f->validate())
            passed = false;
    }
    return passed;
}

void MyForm::resetFields()
{
    for (const auto &f : std::as_const(_fields)) {
        if (f)
            f->reset();
    }
}

bool MyForm::handleSubmitOnEnter(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // This comes before the button test, so repeats are swallowed even while a button has the
    // focus.
    if (event->isAutoRepeat())
        return true; // held down: one submit only
    if (qobject_cast<QAbstractButton *>(QApplication::focusWidget()) != nullptr)
        return false;
    if (_onSubmit)
        _onSubmit();
    return true;
}

bool MyForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleSubmitOnEnter(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

#include "moc_my_form.cpp"
