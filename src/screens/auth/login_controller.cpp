/*
 * Drives the login page: password login, the remembered password, the ways to the other sign-in
 * pages and sign-in through an outside provider. onInit fills the form and starts reading the
 * stored password in the background. `isBusy` is shared by onLogin and startOAuth, so only one of
 * them runs at a time. Views learn of changes through update() with "form" or "login-btn". The
 * coroutines hold a guarded pointer to the controller and check it after a wait before using
 * members again, since the page may have closed meanwhile.
 */
#include "screens/auth/login_controller.h"

#include "core/i18n/text_keys.h"
#include "app/forms/my_email_validator.h"
#include "app/forms/my_length_validator.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/oauth/desktop_oauth_browser.h"
#include "app/oauth/oauth_addresses.h"
#include "screens/auth/oauth_callback_controller.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "app/session/post_auth_navigator.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/local_storage.h"
#include "core/utils/my_string_utils.h"
#include "domain/account/auth_use_cases.h"
#include "screens/auth/auth_route.h"
#include "core/utils/detach_task.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcLogin, "morlan.auth.login")

namespace {

NavigationService *nav()
{
    return NavigationService::instance();
}

} // namespace

LoginController::LoginController(QString route, QObject *parent)
    : MyController(parent)
    , _route(std::move(route))
{
}

void LoginController::onInit()
{
    // An address in the route wins over the last one used, unless it is blank.
    const std::optional<QString> fromRoute = AuthRoute::queryParam(_route, QStringLiteral("email"));
    const QString email = fromRoute && !fromRoute->isEmpty() ? *fromRoute : LocalStorage::getLastAuthEmail();
    rememberMe = LocalStorage::getRememberMe();
    formValidator.addField(QStringLiteral("email"), new FormTextController(email),
                           {std::make_shared<MyEmailValidator>()},
                           Translator::translate(TR_KEY("email_address")));
    formValidator.addField(QStringLiteral("password"), new FormTextController(),
                           {std::make_shared<MyLengthValidator>(std::nullopt, 8, 128, false)},
                           Translator::translate(TR_KEY("password")));
    MyController::onInit();
    QPointer<LoginController> self(this);
    // The pointer is passed as an argument and not captured: arguments are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at its first
    // suspension.
    detachTask([](auto self) -> QCoro::Task<> {
        if (self)
            co_await self->loadRememberedPassword();
    }(self));
}

void LoginController::onThemeChanged()
{
    MyController::onThemeChanged();
    // The validator was given translated strings, not keys, so the labels have to be translated
    // again and replaced here.
    formValidator.setLabel(QStringLiteral("email"), Translator::translate(TR_KEY("email_address")));
    formValidator.setLabel(QStringLiteral("password"), Translator::translate(TR_KEY("password")));
}

// Finishes in the same way whether or not a password was stored: `passwordLoaded` is set, the form
// is updated and passwordReady is emitted, so a listener need not tell the cases apart.
QCoro::Task<void> LoginController::loadRememberedPassword()
{
    QPointer<LoginController> self(this);
    QString password;
    if (rememberMe) {
        // A missing or unusable credential store reads as no password.
        password = co_await LocalStorage::getLastAuthPassword();
        if (!self)
            co_return;
    }
    FormTextController *field = formValidator.getController(QStringLiteral("password"));
    // `rememberMe` is tested again because it may have been switched off during the read, and text
    // typed meanwhile is kept.
    if (rememberMe && field && field->text().isEmpty())
        field->setText(password);
    passwordLoaded = true;
    update({QStringLiteral("form")});
    Q_EMIT passwordReady();
}

// Ends the busy state on both the normal and the throwing way out of onLogin.
void LoginController::clearBusy()
{
    isLoggingIn = false;
    isBusy = false;
    update({QStringLiteral("login-btn")});
}

// Validates, stores the address and logs in, then takes one of three ways: no result means success
// and opens the landing page, a verification request leads to the e-mail check, and anything else
// is shown as field errors. An exception clears the busy state and goes on to the caller.
QCoro::Task<void> LoginController::onLogin()
{
    if (isBusy)
        co_return;
    QPointer<LoginController> self(this);
    formValidator.clearErrors();
    if (!formValidator.validateForm())
        co_return;

    // The values are copied out first, because the form is emptied after a successful login while
    // the password may still have to be stored.
    const QMap<QString, QString> data = formValidator.getData();
    const QString email = MyStringUtils::normalizeEmail(data.value(QStringLiteral("email")));
    const QString password = data.value(QStringLiteral("password"));
    const QString typedEmail = data.value(QStringLiteral("email"));

    isBusy = true;
    isLoggingIn = true;
    update({QStringLiteral("login-btn")});
    try {
        co_await LocalStorage::setLastAuthEmail(email);
        if (!self)
            co_return;
        QMap<QString, QString> form;
        form.insert(QStringLiteral("email"), email);
        form.insert(QStringLiteral("password"), password);
        const std::optional<AuthService::FieldErrors> result = co_await AuthService::instance().loginUser(form);
        if (!self)
            co_return;
        if (!result) {
            formValidator.clearFormData();
            // The choice is read after the login, so a change made while it ran counts. Switching
            // it off also removes a password stored earlier.
            if (rememberMe)
                co_await LocalStorage::setLastAuthPassword(password);
            else
                co_await LocalStorage::removeLastAuthPassword();
            if (!self)
                co_return;
            // The route's "next" value is handed on as it is, nullopt when the route has none.
            std::optional<QString> next = AuthRoute::queryParam(_route, QStringLiteral("next"));
            co_await PostAuthNavigator::instance().openLanding(next);
        } else if (result->value(AuthService::verificationRequiredKey) == QLatin1String("1")) {
            QString target = result->value(AuthService::verificationEmailKey);
            // The typed address stands in only when the key is absent; a key that is present with
            // an empty value is used as it is.
            if (!result->contains(AuthService::verificationEmailKey))
                target = typedEmail;
            formValidator.clearFormData();
            if (NavigationService *n = nav())
                n->replaceNamed(AuthRoute::withParam(RouteNames::verifyEmail, QStringLiteral("email"), target));
        } else {
            formValidator.addErrors(*result);
            formValidator.validateForm();
        }
    } catch (...) {
        if (self)
            self->clearBusy();
        throw;
    }
    // Opening the landing page may have removed this controller, hence the last check before the
    // flags are reset.
    if (self)
        clearBusy();
}

// Either change hides the password again. Switching off empties the field and removes the stored
// password before the new choice is saved, so an exception in the removal leaves the saved choice
// unchanged.
QCoro::Task<void> LoginController::toggleRememberMe(bool value)
{
    QPointer<LoginController> self(this);
    rememberMe = value;
    obscurePassword = true;
    if (!value) {
        if (FormTextController *field = formValidator.getController(QStringLiteral("password")))
            field->clear();
        co_await LocalStorage::removeLastAuthPassword();
        if (!self)
            co_return;
    }
    co_await LocalStorage::setRememberMe(value);
    if (!self)
        co_return;
    update({QStringLiteral("form")});
}

void LoginController::showPasswordToggle()
{
    // While the password is remembered the press is ignored and the field keeps its present state.
    if (rememberMe)
        return;
    obscurePassword = !obscurePassword;
    update({QStringLiteral("form")});
}

void LoginController::gotoForgotPasswordScreen()
{
    FormTextController *field = formValidator.getController(QStringLiteral("email"));
    const QString typed = field ? field->text() : QString();
    // The write is not waited for. The next page does not depend on it when an address was typed,
    // because the route carries the address and comes first there.
    detachTask([](auto typed) -> QCoro::Task<> { co_await LocalStorage::setLastAuthEmail(typed); }(typed));
    if (NavigationService *n = nav()) {
        // Pushed rather than replaced, so the reset page can pop back to this one.
        n->pushNamed(typed.isEmpty() ? RouteNames::forgotPassword
                                     : AuthRoute::withParam(RouteNames::forgotPassword, QStringLiteral("email"),
                                                            typed));
    }
}

void LoginController::goToRegisterScreen()
{
    if (NavigationService *n = nav())
        n->replaceNamed(RouteNames::registerAccount);
}

// `provider` is taken by value so that it lives in the coroutine's frame across the waits.
// `isLoggingIn` stays untouched, as this is not a password login.
QCoro::Task<void> LoginController::startOAuth(QString provider)
{
    if (isBusy)
        co_return;
    isBusy = true;
    QPointer<LoginController> self(this);
    try {
        co_await _startOAuthBrowser(provider);
    } catch (...) {
        // The notifier is not part of the controller, so the failure is shown even if the page has
        // closed.
        AppTooltipNotifier::instance().showErrorFromException(std::current_exception(),
                                                              ERR_KEY("auth.oauth.failed"));
    }
    if (self)
        isBusy = false;
}

QCoro::Task<void> LoginController::_startOAuthBrowser(QString provider)
{
    QPointer<LoginController> self(this);
    AuthService::instance().ensureRegistryBuilt();
    const QString redirectUri = oauthRedirectUri(provider);
    const std::shared_ptr<AuthUseCases> useCases = getIt().getShared<AuthUseCases>();
    const OAuthStartResult started = co_await useCases->oauthStart(provider, redirectUri);
    if (!self)
        co_return;
    // The callback page completes only an answer carrying this state.
    if (!started.state.isEmpty())
        OAuthCallbackController::setExpectedState(provider, started.state);
    // The expected state has to be stored before the window opens, because the callback page
    // compares the answer with it.
    co_await _startOAuthDesktopWindow(started.authorizeUrl, provider, redirectUri);
}

// Waits for the window's outcome. No web view gives a message, no address ends quietly, and an
// address is passed to the callback page, which takes over from there.
QCoro::Task<void> LoginController::_startOAuthDesktopWindow(QString authorizeUrl, QString provider,
                                                            QString redirectUri)
{
    QPointer<LoginController> self(this);
    const DesktopOAuthBrowserResult result = co_await openDesktopOAuthBrowser(
        authorizeUrl, redirectUri, Translator::translate(TR_KEY("oauth_continue_title")));
    if (!self)
        co_return;
    if (result.webviewUnavailable) {
        AppTooltipNotifier::instance().showEvent(EVENT_KEY("auth.oauth.desktop_webview_unavailable"));
        co_return;
    }
    if (!result.uri)
        co_return;
    if (NavigationService *n = nav())
        n->pushNamed(oauthDesktopCallbackRoute(provider, *result.uri));
}

#include "moc_login_controller.cpp"
