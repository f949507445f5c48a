#pragma once

#include <QPointer>
#include <QWidget>

class FormPrimaryButton;
class FormTextActionButton;
class MorlanTextField;
class MyForm;
#include "screens/auth/verify_email_controller.h"

// The page of "/auth/verify_email": the address the code went to, the
// 6-digit code, a new code on request and the confirmation.
class VerifyEmailScreen : public QWidget {
    Q_OBJECT

public:
    explicit VerifyEmailScreen(const QString &route, QWidget *parent = nullptr);
    ~VerifyEmailScreen() override;

    VerifyEmailController *controller() const { return _controller.data(); }
    MorlanTextField *codeField() const { return _code; }
    FormPrimaryButton *verifyButton() const { return _verify; }
    FormTextActionButton *resendButton() const { return _resend; }
    FormTextActionButton *backButton() const { return _back; }
    MyForm *form() const { return _form; }

    // Digits only, at most 6 of them.
    static QString codeInput(const QString &typed);

private:
    QPointer<VerifyEmailController> _controller;
    MyForm *_form = nullptr;
    MorlanTextField *_code = nullptr;
    FormPrimaryButton *_verify = nullptr;
    FormTextActionButton *_resend = nullptr;
    FormTextActionButton *_back = nullptr;
};
