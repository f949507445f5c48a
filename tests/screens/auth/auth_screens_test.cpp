// The sign-in pages through the program's own start-up, route table and
// navigator, against the local test service.

#include "auth_app.h"

#include "app/forms/form_text_controller.h"
#include "app/oauth/desktop_oauth_browser.h"
#include "app/session/post_auth_navigator.h"
#include "core/storage/theme_customizer.h"
#include "data/tokens/auth_token_manager.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/verify_email_screen.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"

#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "support/focus_ink.h"
#include "support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using authtest::App;

namespace {

// Collects the keys of shown messages in the order they arrive, so a test can compare what the
// user was told without depending on translated text.
class KeySink : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override
    {
        // A message without a key is kept as an empty string, so it still makes an exact
        // comparison of the list fail.
        keys << message.key.value_or(QString());
    }
    QStringList keys;
};

} // namespace

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// All tests of the suite share one running program and one test service, so stored values and
// recorded calls carry over from test to test. TearDown resets only the session, the route and the
// remembered password; a test that depends on anything else, such as the last e-mail address or
// the theme, has to set it or put it back itself.
class AuthScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app = new App; }
    static void TearDownTestSuite()
    {
        // The root widget goes first, while the program objects it was built on still exist; it is
        // also reached through app, so it could not be fetched after the next line.
        delete app->startup.root();
        delete app;
        app = nullptr;
    }
    void TearDown() override
    {
        // Without these two resets the next login page would open with the password of the
        // previous test already filled in.
        runSync(LocalStorage::setRememberMe(false));
        runSync(LocalStorage::removeLastAuthPassword());
        // Ends each test signed out on the login page, which is the state the next one starts
        // from.
        App::openSignedOut(QStringLiteral("/auth/login"));
    }

    static QString route() { return NavigationService::instance()->currentRoute(); }

    // Opens the route signed out and returns the login page, or null when another page is showing,
    // so callers assert before using it. The wait lets the stored password finish loading first,
    // otherwise it could compete with the text that fill() writes. A timeout is not reported here;
    // the page is returned all the same.
    static LoginScreen* openLogin(const QString& route = QStringLiteral("/auth/login"))
    {
        App::openSignedOut(route);
        LoginScreen* page = App::page<LoginScreen>();
        if (page != nullptr)
            (void)QTest::qWaitFor([page] { return page->controller()->passwordLoaded; }, kWaitMs);
        return page;
    }

    // Writes straight into the form's text controllers. No key events are sent, so these tests do
    // not depend on focus or on an active window.
    static void fill(LoginScreen* page, const QString& email, const QString& password)
    {
        page->controller()->formValidator.getController(QStringLiteral("email"))->setText(email);
        page->controller()->formValidator.getController(QStringLiteral("password"))->setText(password);
    }

    // Static because the suite set-up is static and GoogleTest builds a new fixture object for
    // every test.
    static App* app;
};

App* AuthScreensTest::app = nullptr;

} // namespace

// Opens nothing itself: it sees the page left by the start-up or, when other tests ran before it,
// by their TearDown.
TEST_F(AuthScreensTest, StartShowsTheLoginPage)
{
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_EQ(route(), QStringLiteral("/auth/login"));
    EXPECT_NE(App::page<LoginScreen>(), nullptr);
}

TEST_F(AuthScreensTest, WrongPasswordStandsUnderBothFieldsAndLeavesNoSession)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    fill(page, authtest::demoEmail, QStringLiteral("wrong-password"));
    // Runs the sign-in to its end before going on, so the checks below see its result and not a
    // state in between.
    runSync(page->controller()->onLogin());

    EXPECT_EQ(route(), QStringLiteral("/auth/login"));
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    // The refusal does not tell which of the two values was wrong, so the same text has to stand
    // under both fields. Comparing the fields with each other keeps the test free of the exact
    // wording.
    const QString emailError = page->emailField()->errorText();
    EXPECT_FALSE(emailError.isEmpty());
    EXPECT_EQ(page->passwordField()->errorText(), emailError);
    EXPECT_FALSE(page->controller()->isBusy);
    QCoreApplication::processEvents(); // the button redraws after the frame
    EXPECT_FALSE(page->loginButton()->isLoading());
    // A refused sign-in stores no pair and no password.
    EXPECT_TRUE(app->tokens->entries.isEmpty());
    EXPECT_FALSE(app->secrets->entries.contains(LocalStorage::kLastAuthPassword));
    // The address is remembered even after a refusal, unlike the password.
    EXPECT_EQ(LocalStorage::getLastAuthEmail(), authtest::demoEmail);
}

TEST_F(AuthScreensTest, InvalidInputSendsNothing)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    // The recorder also holds the calls of earlier tests, so only the difference from this count
    // says anything.
    const auto before = app->service.recorder().count("/morlan.AuthService/Login");
    // Blanks are no address: the required rule answers, not the service.
    fill(page, QStringLiteral("   "), QStringLiteral("short"));
    runSync(page->controller()->onLogin());
    // Only the ending is compared, which leaves the words in front of it free to change.
    EXPECT_TRUE(page->emailField()->errorText().endsWith(QStringLiteral(" is required")));
    // "short" has five characters, so the length rule answers for this field while the required
    // rule answers for the other; both fields are checked in one attempt.
    EXPECT_EQ(page->passwordField()->errorText(), QStringLiteral("Longer than 8 characters"));
    EXPECT_EQ(app->service.recorder().count("/morlan.AuthService/Login"), before);
}

TEST_F(AuthScreensTest, DemoAccountLandsInTheFrame)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    // The address is typed with blanks around it and in capitals, and has to reach the same
    // account all the same.
    fill(page, QStringLiteral("  DEMO@morlan.test "), authtest::demoPassword);
    runSync(page->controller()->onLogin());
    (void)QTest::qWaitFor([] { return route() != QStringLiteral("/auth/login"); }, kWaitMs);

    EXPECT_TRUE(AuthService::instance().isSignedIn());
    EXPECT_EQ(route(), QStringLiteral("/app/workspace/list"));
    // A stack of one entry means that the login page was replaced and not covered, so going back
    // cannot return to it.
    EXPECT_EQ(App::navigator()->routeStack().size(), 1);
    EXPECT_FALSE(app->tokens->entries.isEmpty());
}

TEST_F(AuthScreensTest, RememberedPasswordRoundTrip)
{
    // The test runs the whole life of a stored password in order: box ticked, sign-in refused,
    // sign-in accepted, page opened again, box unticked. Each part relies on the state the one
    // before it left.
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    runSync(page->controller()->toggleRememberMe(true));
    // Ticking alone stores nothing; a failed sign-in neither.
    fill(page, authtest::plainEmail, QStringLiteral("not-the-password"));
    runSync(page->controller()->onLogin());
    EXPECT_FALSE(app->secrets->entries.contains(LocalStorage::kLastAuthPassword));

    // The second attempt runs on the same page with the box still ticked, so the accepted password
    // is the only thing that differs from the attempt above.
    fill(page, authtest::plainEmail, authtest::plainPassword);
    runSync(page->controller()->onLogin());
    EXPECT_TRUE(AuthService::instance().isSignedIn());
    EXPECT_EQ(app->secrets->entries.value(LocalStorage::kLastAuthPassword), authtest::plainPassword);
    // The preferences file never holds it.
    runSync(LocalStorage::flush());
    // The file is read only after the flush, so a write still waiting in memory cannot make the
    // check pass too early.
    QFile prefs(app->home.filePath(QStringLiteral("prefs.json")));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_FALSE(prefs.readAll().contains(authtest::plainPassword.toUtf8()));

    // Signed out and back on the login page: both fields are filled, the
    // password hidden without an eye.
    page = openLogin();
    ASSERT_NE(page, nullptr);
    // Gives the widgets a turn of the event loop to take over the loaded values before they are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->emailField()->lineEdit()->text(), authtest::plainEmail);
    EXPECT_EQ(page->passwordField()->lineEdit()->text(), authtest::plainPassword);
    EXPECT_EQ(page->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page->rememberBox()->isChecked());
    // The name has to stay the same as in the text field, because a lookup under any other name
    // gives null as well.
    EXPECT_EQ(page->passwordField()->findChild<QWidget*>(QStringLiteral("PasswordEye")), nullptr);

    // Unticking forgets it at once.
    runSync(page->controller()->toggleRememberMe(false));
    EXPECT_FALSE(app->secrets->entries.contains(LocalStorage::kLastAuthPassword));
    // The visible field is emptied together with the stored copy, so the old password cannot be
    // sent from the form either.
    EXPECT_TRUE(page->passwordField()->lineEdit()->text().isEmpty());
}

TEST_F(AuthScreensTest, UnverifiedAccountIsVerifiedWithTheMailedCode)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    fill(page, authtest::newEmail, authtest::newPassword);
    runSync(page->controller()->onLogin());
    (void)QTest::qWaitFor([] { return route().startsWith(QStringLiteral("/auth/verify_email")); }, kWaitMs);
    // The "+" of the address survives the query.
    EXPECT_EQ(route(), QStringLiteral("/auth/verify_email?email=new%2Buser%40morlan.test"));
    // The password was right, yet no session may exist before the address is verified.
    EXPECT_FALSE(AuthService::instance().isSignedIn());

    VerifyEmailScreen* verify = App::page<VerifyEmailScreen>();
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->controller()->email, authtest::newEmail);

    // A wrong code stays in the field with the service's message under it.
    verify->controller()->formValidator.getController(QStringLiteral("code"))->setText(QStringLiteral("000000"));
    runSync(verify->controller()->onVerify());
    EXPECT_FALSE(verify->codeField()->errorText().isEmpty());
    EXPECT_EQ(verify->codeField()->lineEdit()->text(), QStringLiteral("000000"));

    // Asking again puts a fresh mail into the service, and the test reads its code from there in
    // place of a mailbox.
    runSync(verify->controller()->onResendCode());
    const std::string code = app->lastCode("verification", authtest::newEmail.toStdString());
    // An assertion, since the steps below cannot go on without a full code of six characters.
    ASSERT_EQ(code.size(), 6u);
    // The new code makes the typed "000000" useless, so resending clears the field, while the
    // failed check above left it alone.
    EXPECT_TRUE(verify->codeField()->lineEdit()->text().isEmpty());

    verify->controller()->formValidator.getController(QStringLiteral("code"))->setText(QString::fromStdString(code));
    runSync(verify->controller()->onVerify());
    (void)QTest::qWaitFor([] { return route().startsWith(QStringLiteral("/auth/login")); }, kWaitMs);
    LoginScreen* back = App::page<LoginScreen>();
    ASSERT_NE(back, nullptr);
    // The address travels back to the login page, so only the password is left to type.
    EXPECT_EQ(back->emailField()->lineEdit()->text(), authtest::newEmail);

    // Verified: the same account now signs in.
    (void)QTest::qWaitFor([back] { return back->controller()->passwordLoaded; }, kWaitMs);
    fill(back, authtest::newEmail, authtest::newPassword);
    runSync(back->controller()->onLogin());
    EXPECT_TRUE(AuthService::instance().isSignedIn());
}

TEST_F(AuthScreensTest, VerificationWithoutAnAddressSendsNothing)
{
    App::openSignedOut(QStringLiteral("/auth/verify_email"));
    VerifyEmailScreen* verify = App::page<VerifyEmailScreen>();
    ASSERT_NE(verify, nullptr);
    // Earlier tests may have caused mails of this kind, so the number before the click is the base
    // for comparison.
    const int mails = app->mailCount("verification");
    runSync(verify->controller()->onResendCode());
    EXPECT_FALSE(verify->codeField()->errorText().isEmpty());
    EXPECT_EQ(app->mailCount("verification"), mails);
    // The early way out has to lower the flag too, or the page would go on counting as busy with a
    // resend.
    EXPECT_FALSE(verify->controller()->isResending);
}

TEST_F(AuthScreensTest, ResetRequestMailsTheAddressAndReturnsToLogin)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    // The leading blank and the capitals are typed on purpose: the reset page must receive the
    // text unchanged, and only sending it brings it to the form of plainEmail, as the last checks
    // show.
    page->controller()->formValidator.getController(QStringLiteral("email"))->setText(QStringLiteral(" Plain@Morlan.test"));
    page->controller()->gotoForgotPasswordScreen();
    (void)QTest::qWaitFor([] { return route().startsWith(QStringLiteral("/auth/forgot_password")); }, kWaitMs);
    // The reset page lies on top of the login page here, whereas a finished sign-in replaces it.
    EXPECT_EQ(App::navigator()->routeStack().size(), 2);

    ForgotPasswordScreen* reset = App::page<ForgotPasswordScreen>();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->emailField()->lineEdit()->text(), QStringLiteral(" Plain@Morlan.test"));
    // The sink lives on this test's stack, so the previous one must be back in place before the
    // function ends. No ASSERT stands between the two setSink calls, because its early return
    // would leave a dangling pointer behind.
    AppMessageSink* previous = AppTooltipNotifier::instance().sink();
    KeySink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    // On this page onLogin is the form's submit action; it requests the mail and signs nobody in.
    runSync(reset->controller()->onLogin());
    (void)QTest::qWaitFor([] { return route() == QStringLiteral("/auth/login"); }, kWaitMs);
    // The event shows on the login page, once it is drawn.
    (void)QTest::qWaitFor([&sink] { return !sink.keys.isEmpty(); }, kWaitMs);
    AppTooltipNotifier::instance().setSink(previous);
    // Comparing the whole list also proves that the message came once and that no other came with
    // it.
    EXPECT_EQ(sink.keys, QStringList{QStringLiteral("auth.password.reset.sent")});

    // One entry again: the reset page is gone, and no second login page was put on top of the
    // first.
    EXPECT_EQ(App::navigator()->routeStack(), QStringList{QStringLiteral("/auth/login")});
    EXPECT_EQ(app->lastCode("password_reset", authtest::plainEmail.toStdString()).size(), 6u);
    EXPECT_EQ(LocalStorage::getLastAuthEmail(), authtest::plainEmail);
}

TEST_F(AuthScreensTest, ExplicitNextStillPassesTheRouteGuards)
{
    // An ordinary user asking for an administrative page does not get it.
    LoginScreen* page = openLogin(QStringLiteral("/auth/login?next=%2Fapp%2Fadmin%2Fissues"));
    ASSERT_NE(page, nullptr);
    fill(page, authtest::plainEmail, authtest::plainPassword);
    runSync(page->controller()->onLogin());
    EXPECT_TRUE(AuthService::instance().isSignedIn());
    // The next value decodes to /app/admin/issues. Only the forbidden route is named, so the page
    // the user lands on instead may change freely.
    EXPECT_NE(route(), QStringLiteral("/app/admin/issues"));

    // A page the user may open is opened.
    page = openLogin(QStringLiteral("/auth/login?next=/app/issues/mine"));
    // The first half ended signed in; opening the login page signed out makes this a new sign-in.
    // The slashes of next are not escaped this time, and both spellings have to work.
    ASSERT_NE(page, nullptr);
    fill(page, authtest::plainEmail, authtest::plainPassword);
    runSync(page->controller()->onLogin());
    // The route is read without a wait, so the navigation must be complete when onLogin ends.
    EXPECT_EQ(route(), QStringLiteral("/app/issues/mine"));
}

TEST_F(AuthScreensTest, ProviderSignInWithoutABrowserWindowSaysSo)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    AppMessageSink* previous = AppTooltipNotifier::instance().sink();
    KeySink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    DesktopOAuthBrowser::setInstance(nullptr); // a build without the window
    runSync(page->controller()->startOAuth(QStringLiteral("vk")));
    // Taken back before the first check, since the local sink must not outlive this function.
    AppTooltipNotifier::instance().setSink(previous);

    EXPECT_EQ(sink.keys, QStringList{QStringLiteral("auth.oauth.desktop_webview_unavailable")});
    EXPECT_EQ(route(), QStringLiteral("/auth/login"));
    // A flow that never opened a window must still release the page, so that the user can choose
    // another way to sign in.
    EXPECT_FALSE(page->controller()->isBusy);
}

// A user who starts typing types into the field that needs it: the e-mail,
// or the password when the address is already there.
TEST_F(AuthScreensTest, SignInPageStartsInTheFieldToTypeIn)
{
    // Cleared here because a sign-in in an earlier test leaves its address behind and TearDown
    // keeps it.
    runSync(LocalStorage::setLastAuthEmail(QString()));
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    // Asks the window for its focus widget and not the application, which has one only while a
    // window is active.
    EXPECT_EQ(page->window()->focusWidget(), page->emailField()->lineEdit());

    runSync(LocalStorage::setLastAuthEmail(authtest::plainEmail));
    // Opened again because the field to start in is chosen when the page opens.
    page = openLogin();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->emailField()->lineEdit()->text(), authtest::plainEmail);
    EXPECT_EQ(page->window()->focusWidget(), page->passwordField()->lineEdit());
}

// The verification page leads back to sign-in, with the address kept: by
// its link, by Escape and by Alt+Left, wherever the focus is on the page.
TEST_F(AuthScreensTest, VerificationPageLeadsBackToSignIn)
{
    // One way of leaving the page: the name appears in failure output, and go performs the action
    // on a freshly opened page.
    struct Way {
        const char* name;
        std::function<void(VerifyEmailScreen*)> go;
    };
    const Way ways[] = {
        {"link", [](VerifyEmailScreen* page) { page->backButton()->click(); }},
        {"Escape", [](VerifyEmailScreen* page) { QTest::keyClick(page->codeField()->lineEdit(), Qt::Key_Escape); }},
        {"Alt+Left",
         [](VerifyEmailScreen* page) { QTest::keyClick(page->codeField()->lineEdit(), Qt::Key_Left, Qt::AltModifier); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The route is opened directly, so no login page lies beneath it; leading back cannot mean
        // just closing the top page.
        App::openSignedOut(QStringLiteral("/auth/verify_email?email=new%2Buser%40morlan.test"));
        VerifyEmailScreen* verify = App::page<VerifyEmailScreen>();
        ASSERT_NE(verify, nullptr);
        // Keyboard focus and window shortcuts need an active window. The focus is then put into
        // the code field, the place where a line edit could keep the keys for itself.
        verify->window()->activateWindow();
        verify->codeField()->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        way.go(verify);
        // An assertion, because the next line uses the page without another check for null.
        ASSERT_TRUE(QTest::qWaitFor([] { return App::page<LoginScreen>() != nullptr; }, kWaitMs));
        EXPECT_EQ(App::page<LoginScreen>()->emailField()->lineEdit()->text(), authtest::newEmail);
        // The way back replaces the verification page, so repeated trips do not make the stack
        // grow.
        EXPECT_EQ(NavigationService::instance()->routeStack().size(), 1);
    }
}

// The card around the form takes the theme's card colour at every switch.
TEST_F(AuthScreensTest, SignInCardFollowsTheThemeSwitch)
{
    LoginScreen* page = openLogin();
    ASSERT_NE(page, nullptr);
    auto* card = page->window()->findChild<QFrame*>(QStringLiteral("AuthCard"));
    ASSERT_NE(card, nullptr);
    // The theme belongs to the whole program and TearDown does not reset it, so the test remembers
    // it and restores it at the end.
    const ThemeMode start = ThemeCustomizer::instance().theme;
    // Three steps give a change in both directions whichever theme was active at the start: from
    // dark the first step changes nothing, and the other two still do.
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light, ThemeMode::dark}) {
        ThemeCustomizer::setTheme(mode);
        QCoreApplication::processEvents();
        // The card has to write its colour in the same form, with alpha in front: opaque white,
        // for example, is #ffffffff.
        const QString fill = AuthLayout::authCardColor(mode == ThemeMode::dark).name(QColor::HexArgb);
        EXPECT_TRUE(card->styleSheet().contains(fill)) << card->styleSheet().toStdString();
    }
    ThemeCustomizer::setTheme(start);
}

// Every stop of Tab on the sign-in page shows that it has the focus, in both
// themes: Enter acts on the control that has it (a stop that shows nothing
// let Enter run "Forgot password?" unseen). The walk goes once round.
TEST_F(AuthScreensTest, EveryStopOfTabOnTheSignInPageShowsTheFocus)
{
    const ThemeMode before = ThemeCustomizer::instance().theme;
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        SCOPED_TRACE(mode == ThemeMode::light ? "light" : "dark");
        ThemeCustomizer::setTheme(mode);
        LoginScreen* page = openLogin();
        ASSERT_NE(page, nullptr);
        QWidget* window = page->window();
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        // Without an active window QApplication::focusWidget() is null and the walk would end
        // after its first stop.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget* first = page->emailField()->lineEdit();
        // The reason matters, as a control may draw its focus mark only when the keyboard brought
        // it there.
        first->setFocus(Qt::TabFocusReason);
        QStringList stops;
        // Going round ends the loop; the limit of 20 stops a walk that never comes back to the
        // first field.
        for (QWidget* focused = first; stops.size() < 20;) {
            const QString name =
                focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className()) : focused->objectName();
            stops << name;
            EXPECT_TRUE(focused->isVisible()) << name.toStdString();
            const int ink = morlan::test::focusInk(window, focused);
            // Width plus height is half the outline: a field of 300 by 40 needs 340 changed
            // pixels. A text cursor, which is about as tall as the field, is not enough.
            EXPECT_GE(ink, focused->width() + focused->height())
                << name.toStdString() << ": focus shown by " << ink << " pixels";
            // Sets the focus again in case the measurement moved it, so that Tab starts from this
            // control.
            focused->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            if (focused == nullptr || focused == first)
                break;
        }
        // The form's controls, in their order; nothing without a look of its own.
        EXPECT_EQ(stops, (QStringList{QStringLiteral("QLineEdit"), QStringLiteral("QLineEdit"),
                                      QStringLiteral("RememberMe"), QStringLiteral("ForgotPasswordLink"),
                                      QStringLiteral("LoginButton"), QStringLiteral("yandex-id-button"),
                                      QStringLiteral("OAuthVkLoginButton"), QStringLiteral("RegisterLink")}));
    }
    ThemeCustomizer::setTheme(before);
}
