/*
 * Holds the state of the sign-up form and registers the account. onLogin() runs the checks that
 * need no request, then submit() obtains the legal acceptance record, calls the service and moves
 * to the login page. Each change of state is followed by update() with the ids of the parts to
 * redraw. submit() suspends twice, and the controller may be destroyed meanwhile, so it tests a
 * guarded pointer after each wait before touching a member.
 */
#include "screens/auth/sign_up_controller.h"

#include "core/i18n/text_keys.h"
#include "app/forms/my_length_validator.h"
#include "app/forms/my_name_validator.h"
#include "app/forms/my_russian_email_validator.h"
#include "app/frame_scheduler.h"
#include "app/legal_bundle_cache.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "app/url_service.h"
#include "core/messages/app_message_resolver.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_use_cases.h"
#include "screens/auth/auth_error_text.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// These ids must equal the ones SignUpScreen passes to addView(); with a different id, the form or
// the button would not follow the state.
const QString formId = QStringLiteral("form");
const QString buttonId = QStringLiteral("submit-btn");
} // namespace

SignUpController::SignUpController(QObject *parent)
    : MyController(parent)
{
}

// The keys given here are the ones the screen binds its inputs to and the ones getData() returns,
// so a renamed key has to change in all three places. Both password fields get the same length
// rule; whether they match is checked in onLogin().
void SignUpController::onInit()
{
    MyController::onInit();
    formValidator.addField(QStringLiteral("name"), new FormTextController(),
                           {std::make_shared<MyNameValidator>(2, 50)}, QStringLiteral("Name"));
    formValidator.addField(QStringLiteral("email"), new FormTextController(),
                           {std::make_shared<MyRussianEmailValidator>()}, QStringLiteral("Email"));
    formValidator.addField(QStringLiteral("password"), new FormTextController(),
                           {std::make_shared<MyLengthValidator>(std::nullopt, 8, 128)});
    formValidator.addField(QStringLiteral("confirm_password"), new FormTextController(),
                           {std::make_shared<MyLengthValidator>(std::nullopt, 8, 128)});
}

QString SignUpController::acceptancePageUrl()
{
    QString origin = UrlService::webOrigin();
    // Strips each trailing slash, so an origin ending in two of them loses both before the route
    // is appended.
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin + RouteNames::registerAccount;
}

QCoro::Task<void> SignUpController::onLogin()
{
    // Enter in the form arrives here without passing through the button, so the busy flag and the
    // acceptance are tested here too and not just by the button's state.
    if (isSubmitting)
        co_return;
    if (!legalAccepted) {
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.legal.required"));
        co_return;
    }
    formValidator.clearErrors();
    if (!formValidator.validateForm())
        co_return;
    const QMap<QString, QString> data = formValidator.getData();
    // Two passwords can each pass the length rule and still differ. They are compared as typed, so
    // a trailing blank in one of them counts as a mismatch, which is reported under the
    // confirmation field.
    if (data.value(QStringLiteral("password")) != data.value(QStringLiteral("confirm_password"))) {
        formValidator.addErrors(QMap<QString, QString>{
            {QStringLiteral("confirm_password"), AppMessageResolver::instance().fallbackText(ERR_KEY("auth.password.mismatch"))}});
        formValidator.validateForm();
        update({formId});
        co_return;
    }
    co_await submit();
}

QCoro::Task<void> SignUpController::submit()
{
    // The form values are copied before the first wait, so typing during the bundle fetch does not
    // change what is sent. The password goes out untrimmed, unlike the name.
    QPointer<SignUpController> self(this);
    const QMap<QString, QString> data = formValidator.getData();
    // Sent as its length was checked: without the blanks around it.
    const QString name = data.value(QStringLiteral("name")).trimmed();
    const QString email = MyStringUtils::normalizeEmail(data.value(QStringLiteral("email")));
    const QString password = data.value(QStringLiteral("password"));
    const QString language = ThemeCustomizer::instance().language.code().toLower();

    isSubmitting = true;
    update({buttonId});
    std::exception_ptr failure;
    try {
        // Fetched here when the start-up fetch failed, so sign-up does not
        // wait for a restart.
        co_await LegalBundleCache::instance().ensureBundle();
    } catch (...) {
    }
    // Reached whether the fetch worked or threw. A failed fetch is not reported by itself: the
    // missing acceptance record below decides whether sign-up can go on.
    if (!self)
        co_return;
    const std::optional<LegalAcceptance> legal = LegalBundleCache::instance().buildAcceptance(acceptancePageUrl());
    if (!legal) {
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.legal.bundle_unavailable"));
        isSubmitting = false;
        update({buttonId});
        co_return;
    }
    try {
        AuthService::instance().ensureRegistryBuilt();
        const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
        co_await useCases->registerUser(email, language, *legal, name, password);
        if (!self)
            co_return;
        // The form is emptied and the flag reset before navigating, because replacing the page can
        // destroy this controller.
        formValidator.clearFormData();
        isSubmitting = false;
        update({buttonId});
        if (NavigationService *nav = NavigationService::instance()) {
            nav->replaceNamed(RouteNames::login);
            // The message waits for the next frame and is tied to the application object, not to
            // this controller, so it does not depend on the page being left.
            FrameScheduler::postFrame(QCoreApplication::instance(), [] {
                AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.signup.success"));
            });
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure of the registration is shown under the e-mail field, whatever its cause, and the
    // typed values stay for another try.
    formValidator.addErrors(
        QMap<QString, QString>{{QStringLiteral("email"), authErrorMessage(failure, ERR_KEY("auth.register.failed"))}});
    formValidator.validateForm();
    isSubmitting = false;
    update({buttonId});
}

void SignUpController::toggleLegal(bool value)
{
    // The form group redraws the checkbox and the button group enables or disables the button, so
    // both ids are needed.
    legalAccepted = value;
    update({formId, buttonId});
}

void SignUpController::showPasswordToggle()
{
    obscurePassword = !obscurePassword;
    update({formId});
}

void SignUpController::gotoLogin()
{
    if (NavigationService *nav = NavigationService::instance())
        nav->replaceNamed(RouteNames::login);
}

#include "moc_sign_up_controller.cpp"
