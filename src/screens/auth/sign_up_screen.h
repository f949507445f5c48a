#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FormPrimaryButton;
#include "screens/auth/sign_up_controller.h"
class LegalAcceptanceRow;
class MorlanTextField;
class MyForm;
class QToolButton;

// The page of "/auth/register_account": full name, e-mail with its hint
// badge, the password twice with its hint badge, the legal acceptance, the
// register button and the way back to the login page.
class SignUpScreen : public QWidget {
    Q_OBJECT

public:
    explicit SignUpScreen(QWidget *parent = nullptr);
    ~SignUpScreen() override;

    SignUpController *controller() const { return _controller.data(); }
    MorlanTextField *nameField() const { return _name; }
    MorlanTextField *emailField() const { return _email; }
    MorlanTextField *passwordField() const { return _password; }
    MorlanTextField *confirmField() const { return _confirm; }
    LegalAcceptanceRow *legalRow() const { return _legal; }
    FormPrimaryButton *registerButton() const { return _register; }
    QToolButton *emailHint() const { return _emailHint; }
    QToolButton *passwordHint() const { return _passwordHint; }
    MyForm *form() const { return _form; }

    // The tooltip texts of the two badges (rich text).
    static QString emailHintText();
    static QString passwordHintText();

private:
    QWidget *buildFields(QWidget *parent);
    QWidget *labelWithHint(const QString &key, QToolButton *&badge, std::function<QString()> text,
                           QWidget *parent);
    MorlanTextField *addField(const QString &key, const QString &hint, bool obscure, QWidget *parent);
    void refreshForm();
    void refreshButton();
    void restyle();

    QPointer<SignUpController> _controller;
    std::function<void()> _submit;
    MyForm *_form = nullptr;
    MorlanTextField *_name = nullptr;
    MorlanTextField *_email = nullptr;
    MorlanTextField *_password = nullptr;
    MorlanTextField *_confirm = nullptr;
    LegalAcceptanceRow *_legal = nullptr;
    FormPrimaryButton *_register = nullptr;
    QToolButton *_emailHint = nullptr;
    QToolButton *_passwordHint = nullptr;
};
