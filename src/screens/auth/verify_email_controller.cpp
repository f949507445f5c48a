/*
 * Confirms an e-mail address with a mailed code and requests a new mail. The address comes from
 * the route, is kept as given for the way back to login and is normalized for checks and requests.
 * onVerify() and onResendCode() follow the same path: check, set a busy flag, await the service,
 * then test a guarded pointer before touching members. Each has its own flag, so one does not
 * block the other. Errors are put on the "code" field, the only one this form has.
 */
#include "screens/auth/verify_email_controller.h"

#include "core/i18n/text_keys.h"
#include "app/forms/my_email_validator.h"
#include "app/forms/my_length_validator.h"
#include "app/frame_scheduler.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_use_cases.h"
#include "screens/auth/auth_error_text.h"
#include "screens/auth/auth_route.h"

#include <QCoreApplication>
#include <QPointer>

VerifyEmailController::VerifyEmailController(QString route, QObject *parent)
    : MyController(parent)
    , _route(std::move(route))
{
}

void VerifyEmailController::onInit()
{
    MyController::onInit();
    // A route without the parameter gives an empty address; that is not an error until a request
    // needs it.
    email = AuthRoute::queryParam(_route, QStringLiteral("email")).value_or(QString());
    formValidator.addField(QStringLiteral("code"), new FormTextController(),
                           {std::make_shared<MyLengthValidator>(6, std::nullopt, std::nullopt, true)},
                           QStringLiteral("Code"));
}

QString VerifyEmailController::_normalizedEmail() const
{
    return MyStringUtils::normalizeEmail(email);
}

bool VerifyEmailController::hasUsableEmail() const
{
    const QString n = _normalizedEmail();
    // validate() returns a message when it objects, so no value means the address passed. An empty
    // address is refused before the validator is asked.
    return !n.isEmpty() && !MyEmailValidator().validate(n).has_value();
}

void VerifyEmailController::showEmailNotFound()
{
    // The address has no input of its own here, so its error is shown under the code.
    formValidator.addErrors(QMap<QString, QString>{
        {QStringLiteral("code"), AppMessageResolver::instance().fallbackText(ERR_KEY("auth.verify.email_not_found"))}});
    formValidator.validateForm();
}

QCoro::Task<void> VerifyEmailController::onVerify()
{
    if (isVerifying)
        co_return;
    QPointer<VerifyEmailController> self(this);
    formValidator.clearErrors();
    if (!formValidator.validateForm())
        co_return;
    // Set before the address check so the button turns busy at once; each later exit with the
    // controller still alive has to reset it and redraw the button.
    isVerifying = true;
    update({QStringLiteral("verify-btn")});

    // Blanks around the code are dropped, so " 123456 " is sent as "123456".
    const QString code = formValidator.getData().value(QStringLiteral("code")).trimmed();
    if (!hasUsableEmail()) {
        showEmailNotFound();
        isVerifying = false;
        update({QStringLiteral("verify-btn")});
        co_return;
    }
    std::exception_ptr failure;
    try {
        AuthService::instance().ensureRegistryBuilt();
        const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
        co_await useCases->verifyEmail(code, _normalizedEmail());
        if (!self)
            co_return;
        // State is settled before navigating, since replacing the page can destroy this
        // controller.
        formValidator.clearFormData();
        isVerifying = false;
        update({QStringLiteral("verify-btn")});
        if (NavigationService *nav = NavigationService::instance()) {
            // Hands the address on in the form the route had it, so the login page can fill it in.
            nav->replaceNamed(AuthRoute::withParam(RouteNames::login, QStringLiteral("email"), email));
            // Runs a frame later and captures nothing of this controller, which may be gone by
            // then.
            FrameScheduler::postFrame(QCoreApplication::instance(), [] {
                AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.verify.success"));
            });
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The typed code is kept after a failure, so it can be corrected instead of entered again.
    formValidator.addErrors(
        QMap<QString, QString>{{QStringLiteral("code"), authErrorMessage(failure, ERR_KEY("auth.verify.failed"))}});
    formValidator.validateForm();
    isVerifying = false;
    update({QStringLiteral("verify-btn")});
}

QCoro::Task<void> VerifyEmailController::onResendCode()
{
    if (isResending)
        co_return;
    QPointer<VerifyEmailController> self(this);
    // Validation is not run before the request: asking for a new mail has to work with the code
    // field still empty.
    formValidator.clearErrors();
    if (!hasUsableEmail()) {
        showEmailNotFound();
        co_return;
    }
    isResending = true;
    update({QStringLiteral("resend-btn")});
    std::exception_ptr failure;
    try {
        AuthService::instance().ensureRegistryBuilt();
        const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
        const QString language = ThemeCustomizer::instance().language.code().toLower();
        co_await useCases->resendVerificationEmail(_normalizedEmail(), language);
        if (!self)
            co_return;
        // Whatever was typed before is cleared once the service has accepted the request for a new
        // mail.
        formValidator.clearFormData();
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.verify.code_resent"));
    } catch (...) {
        failure = std::current_exception();
    }
    // Success and failure both continue here, so the flag is reset in one place; a stored
    // exception tells them apart.
    if (!self)
        co_return;
    if (failure) {
        formValidator.addErrors(QMap<QString, QString>{
            {QStringLiteral("code"), authErrorMessage(failure, ERR_KEY("auth.verify.failed"))}});
        formValidator.validateForm();
    }
    isResending = false;
    update({QStringLiteral("resend-btn")});
}

void VerifyEmailController::gotoLogIn()
{
    NavigationService *nav = NavigationService::instance();
    if (nav == nullptr)
        return;
    // A page underneath is returned to as it is, without passing the address. With none, login
    // replaces this page, and the parameter is left out when the address is empty.
    if (nav->canPop()) {
        nav->pop();
        return;
    }
    nav->replaceNamed(email.isEmpty() ? RouteNames::login
                                      : AuthRoute::withParam(RouteNames::login, QStringLiteral("email"), email));
}

#include "moc_verify_email_controller.cpp"
