#pragma once

#include "app/forms/my_form_validator.h"
#include "app/my_controller.h"

#include <QCoroTask>
#include <QString>

// E-mail verification: the 6-digit code mailed to the address the route
// carries, its confirmation and a new mail on request.
class VerifyEmailController : public MyController {
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("morlan_verify_email_controller");

    explicit VerifyEmailController(QString route, QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> onVerify();
    QCoro::Task<void> onResendCode();
    // Back to the sign-in page, with the address filled in when there is
    // one: the page that opened this one was replaced by it.
    void gotoLogIn();
    QString _normalizedEmail() const;

    MyFormValidator formValidator;
    // The address exactly as the route carries it, empty when none.
    QString email;
    bool isVerifying = false;
    bool isResending = false;

private:
    bool hasUsableEmail() const;
    void showEmailNotFound();

    QString _route;
};
