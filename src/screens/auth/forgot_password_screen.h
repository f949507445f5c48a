#pragma once

#include <QPointer>
#include <QWidget>

class FormPrimaryButton;
#include "screens/auth/forgot_password_controller.h"
class MorlanTextField;
class MyForm;

// The page of "/auth/forgot_password": the address to mail a password
// reset to, the send button and the way back to the login page.
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(const QString &route, QWidget *parent = nullptr);
    ~ForgotPasswordScreen() override;

    ForgotPasswordController *controller() const { return _controller.data(); }
    MorlanTextField *emailField() const { return _email; }
    FormPrimaryButton *sendButton() const { return _send; }
    MyForm *form() const { return _form; }

private:
    QPointer<ForgotPasswordController> _controller;
    MyForm *_form = nullptr;
    MorlanTextField *_email = nullptr;
    FormPrimaryButton *_send = nullptr;
};
