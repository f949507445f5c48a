#pragma once

#include <QPointer>
#include <QWidget>

class AuthLayout;
class FormPrimaryButton;
#include "screens/auth/login_controller.h"
class MorlanTextField;
class MyForm;
class QCheckBox;
class QLabel;

// The page of "/auth/login": e-mail and password, remember-me, the link to
// the password reset, the sign-in button, the two provider buttons, the
// link to sign-up and the legal line, inside the sign-in frame.
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    // `route` is the login route as opened, with its query.
    explicit LoginScreen(const QString &route, QWidget *parent = nullptr);
    ~LoginScreen() override;

    LoginController *controller() const { return _controller.data(); }
    MorlanTextField *emailField() const { return _email; }
    MorlanTextField *passwordField() const { return _password; }
    QCheckBox *rememberBox() const { return _remember; }
    FormPrimaryButton *loginButton() const { return _loginButton; }
    MyForm *form() const { return _form; }
    AuthLayout *layoutFrame() const { return _layout; }

protected:
    // The first time the page shows, typing goes to the e-mail field, or to
    // the password field when the address is already filled in.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFields(QWidget *parent);
    QWidget *_buildRememberRow(QWidget *parent);
    QLabel *_buildLegalLinks(QWidget *parent);
    void refreshForm();
    void refreshButton();
    // Colours that do not follow the theme by themselves.
    void restyle();

    QPointer<LoginController> _controller;
    AuthLayout *_layout = nullptr;
    MyForm *_form = nullptr;
    MorlanTextField *_email = nullptr;
    MorlanTextField *_password = nullptr;
    QCheckBox *_remember = nullptr;
    FormPrimaryButton *_loginButton = nullptr;
    QLabel *_legal = nullptr;
    QList<QWidget *> _dividers;
    bool _focusPlaced = false;
};
