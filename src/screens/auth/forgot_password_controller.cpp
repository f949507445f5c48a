/*
 * Runs the password reset request behind a single e-mail field. The field is filled on init; a
 * submit validates it, stores the address, sends the request and then either replaces the pages
 * with the login page or puts the failure on the field. `isSubmitting` spans the whole request,
 * and each change of it is announced under "submit-btn", the id the send button's view listens to.
 */
#include "screens/auth/forgot_password_controller.h"

#include "core/i18n/text_keys.h"
#include "app/forms/my_email_validator.h"
#include "app/frame_scheduler.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_use_cases.h"
#include "screens/auth/auth_error_text.h"
#include "screens/auth/auth_route.h"

#include <QCoreApplication>
#include <QPointer>

ForgotPasswordController::ForgotPasswordController(QString route, QObject *parent)
    : MyController(parent)
    , _route(std::move(route))
{
}

void ForgotPasswordController::onInit()
{
    MyController::onInit();
    const std::optional<QString> fromRoute = AuthRoute::queryParam(_route, QStringLiteral("email"));
    // A blank address in the route counts as absent, so the field falls back to the last address
    // used.
    const QString email = fromRoute && !fromRoute->isEmpty() ? *fromRoute : LocalStorage::getLastAuthEmail();
    formValidator.addField(QStringLiteral("email"), new FormTextController(email),
                           {std::make_shared<MyEmailValidator>()}, QStringLiteral("Email"));
}

QCoro::Task<void> ForgotPasswordController::onLogin()
{
    if (isSubmitting)
        co_return;
    // The page can close while the coroutine is suspended and take the controller with it, so
    // `self` is checked after each wait before a member is touched.
    QPointer<ForgotPasswordController> self(this);
    formValidator.clearErrors();
    if (!formValidator.validateForm())
        co_return;
    isSubmitting = true;
    update({QStringLiteral("submit-btn")});

    std::exception_ptr failure;
    try {
        const QString email = MyStringUtils::normalizeEmail(formValidator.getData().value(QStringLiteral("email")));
        co_await LocalStorage::setLastAuthEmail(email);
        if (!self)
            co_return;
        AuthService::instance().ensureRegistryBuilt();
        const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
        const QString language = ThemeCustomizer::instance().language.code().toLower();
        co_await useCases->requestPasswordReset(email, language);
        if (!self)
            co_return;
        // The address was copied out before the request, so the form can be emptied now.
        formValidator.clearFormData();
        isSubmitting = false;
        update({QStringLiteral("submit-btn")});
        if (NavigationService *nav = NavigationService::instance()) {
            // Replacing the pages can end this controller, so the callback below hangs on the
            // application object and captures nothing.
            nav->replaceAllNamed(RouteNames::login);
            // Shown on the login page once it is drawn.
            FrameScheduler::postFrame(QCoreApplication::instance(), [] {
                AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.password.reset.sent"));
            });
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Failures from storing the address and from the request itself both end up here, and the form
    // keeps its text for another try.
    if (!self)
        co_return;
    formValidator.addErrors(QMap<QString, QString>{
        {QStringLiteral("email"), authErrorMessage(failure, ERR_KEY("auth.password.reset.failed"))}});
    formValidator.validateForm();
    isSubmitting = false;
    update({QStringLiteral("submit-btn")});
}

void ForgotPasswordController::gotoLogIn()
{
    NavigationService *nav = NavigationService::instance();
    if (nav == nullptr)
        return;
    // When the login page pushed this one, popping returns to it as it was. Opened directly, there
    // is nothing to pop and the login page takes this one's place.
    if (nav->canPop())
        nav->pop();
    else
        nav->replaceNamed(RouteNames::login);
}

#include "moc_forgot_password_controller.cpp"
