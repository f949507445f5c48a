#pragma once

#include "app/forms/form_state.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class MorlanTextField;
class MyFormValidator;

// The form region of a sign-in page: it holds the page's fields, is the
// validator's live form state while it exists, and submits on Enter or
// keypad Enter unless a button holds the focus (key repeats are ignored).
class MyForm : public QWidget, public FormState {
    Q_OBJECT

public:
    MyForm(MyFormValidator *validator, std::function<void()> onSubmit, QWidget *parent = nullptr);
    ~MyForm() override;

    void addField(MorlanTextField *field);
    // The controller is about to go: the form stops reaching its validator.
    void detach();

    bool validateFields() override;
    void resetFields() override;
    void validatorDestroyed() override { _validator = nullptr; }

    // The Enter rule, also used for keys that reach the page outside the
    // form: true when the key was taken.
    bool handleSubmitOnEnter(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void watch(QObject *object);

    MyFormValidator *_validator;
    std::function<void()> _onSubmit;
    QList<QPointer<MorlanTextField>> _fields;
};
