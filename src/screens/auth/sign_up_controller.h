#pragma once

#include "app/forms/my_form_validator.h"
#include "app/my_controller.h"

#include <QCoroTask>
#include <QString>

// The sign-up page's state: name, e-mail (Russian domain), the password
// twice, the legal acceptance and the busy flag. Registers the account with
// a record of the acceptance and returns to the login page.
class SignUpController : public MyController {
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("morlan_sign_up_controller");

    explicit SignUpController(QObject *parent = nullptr);

    void onInit() override;

    // The registration submit, from the button or by Enter.
    QCoro::Task<void> onLogin();
    void toggleLegal(bool value);
    void showPasswordToggle();
    void gotoLogin();

    // The page address recorded with the acceptance: the service's own
    // site, never a local path.
    static QString acceptancePageUrl();

    MyFormValidator formValidator;
    bool obscurePassword = true;
    bool isSubmitting = false;
    bool legalAccepted = false;

private:
    QCoro::Task<void> submit();
};
