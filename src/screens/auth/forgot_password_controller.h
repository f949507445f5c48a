#pragma once

#include "app/forms/my_form_validator.h"
#include "app/my_controller.h"

#include <QCoroTask>
#include <QString>

// The password reset request: one e-mail field; asks the service to mail a
// reset message and returns to the login page.
class ForgotPasswordController : public MyController {
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("morlan_forgot_password_controller");

    explicit ForgotPasswordController(QString route, QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> onLogin();
    void gotoLogIn();

    MyFormValidator formValidator;
    bool isSubmitting = false;

private:
    QString _route;
};
