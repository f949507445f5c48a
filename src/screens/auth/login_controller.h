#pragma once

#include "app/forms/my_form_validator.h"
#include "app/my_controller.h"

#include <QCoroTask>
#include <QString>

// The login page's state: the form (e-mail and password), remember-me, the
// password's visibility and the busy flags. Signs in through the session
// service, keeps the last e-mail and, on request, the password (in the OS
// credential store only), and hands over to the landing route.
class LoginController : public MyController {
    Q_OBJECT

public:
    static inline const QString tag = QStringLiteral("morlan_login_screen"); // not a key

    // `route` is the login route as opened ("/auth/login?email=...&next=...").
    explicit LoginController(QString route, QObject *parent = nullptr);

    void onInit() override;
    // The field labels are translations: they follow the language.
    void onThemeChanged() override;

    // The submit: validate, sign in, then land; field messages on refusal;
    // the verification page for an unverified address.
    QCoro::Task<void> onLogin();
    QCoro::Task<void> toggleRememberMe(bool value);
    void showPasswordToggle();
    void gotoForgotPasswordScreen();
    void goToRegisterScreen();
    QCoro::Task<void> startOAuth(QString provider);

    MyFormValidator formValidator;
    bool rememberMe = false;
    bool obscurePassword = true;
    bool isBusy = false;
    bool isLoggingIn = false;
    // The remembered password has been read (or there was none).
    bool passwordLoaded = false;

Q_SIGNALS:
    void passwordReady();

private:
    QCoro::Task<void> loadRememberedPassword();
    QCoro::Task<void> _startOAuthBrowser(QString provider);
    QCoro::Task<void> _startOAuthDesktopWindow(QString authorizeUrl, QString provider, QString redirectUri);
    void clearBusy();

    QString _route;
};
