// Sign-up, the OAuth callback with its legal step, and the OAuth browser
// window on WebEngine, against the local test service and its loopback
// provider pages.

#include "auth_app.h"

#include "app/forms/form_text_controller.h"
#include "app/legal_bundle_cache.h"
#include "app/oauth/desktop_oauth_browser.h"
#include "app/url_service.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/auth/legal_acceptance_row.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/oauth_callback_screen.h"
#include "screens/auth/sign_up_screen.h"
#include "shell/oauth/oauth_window_module.h"
#include "shell/oauth/web_engine_oauth_browser.h"
#include "ui/kit/form_primary_button.h"

#include "auth.pb.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QUrlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using authtest::App;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Chromium's sandbox refuses to run as root; WebEngine reads this at start.
const bool sandboxOff = [] {
    // The initialiser of a namespace constant runs before main, and so before any QApplication or
    // WebEngine object can exist.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Records message keys only, in order of arrival. The unnamed namespace keeps it apart from a
// class of the same name in another test source.
class KeySink : public AppMessageSink {
public:
    void showAppMessage(const QString &, const ResolvedAppMessage &message) override
    {
        keys << message.key.value_or(QString());
    }
    QStringList keys;
};

// The web address the program is told it has; the tests build the expected page and return
// addresses from it.
const QString origin = QStringLiteral("https://site.morlan.test");

// One program and one test service serve the whole suite, while each test gets its own message
// sink and an empty call recorder.
class SignUpOAuthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        (void)sandboxOff;
        // Set before the program starts, so the window library can be found from the first use on;
        // the path comes from the build.
        OAuthWindowModule::setPath(QStringLiteral(MORLAN_OAUTH_WINDOW_PATH));
        app = new App;
        UrlService::setWebOrigin(origin);
    }
    static void TearDownTestSuite()
    {
        // The root widget is reached through app and uses its objects, so it has to go first.
        delete app->startup.root();
        delete app;
        app = nullptr;
    }
    void SetUp() override
    {
        // The previous sink is kept because the one set here is a member and dies with the fixture
        // object after the test.
        previousSink = AppTooltipNotifier::instance().sink();
        AppTooltipNotifier::instance().setSink(&sink);
        // With the recorder emptied, a test can compare call counts with zero and last() cannot
        // return a call of an earlier test.
        app->service.recorder().clear();
    }
    void TearDown() override
    {
        // The sink is detached before the page changes, so nothing reaches it while the test is
        // being wound up.
        AppTooltipNotifier::instance().setSink(previousSink);
        App::openSignedOut(QStringLiteral("/auth/login"));
    }

    static QString route() { return NavigationService::instance()->currentRoute(); }

    // Returns null if the route did not lead to the sign-up page, so callers assert first.
    static SignUpScreen *openSignUp()
    {
        App::openSignedOut(QStringLiteral("/auth/register_account"));
        return App::page<SignUpScreen>();
    }

    // Replaces all four fields at once, so nothing from an earlier case of the same test remains
    // in the form. The legal box is not touched.
    static void fill(SignUpScreen *page, const QString &name, const QString &email, const QString &password,
                     const QString &confirm)
    {
        MyFormValidator &v = page->controller()->formValidator;
        v.getController(QStringLiteral("name"))->setText(name);
        v.getController(QStringLiteral("email"))->setText(email);
        v.getController(QStringLiteral("password"))->setText(password);
        v.getController(QStringLiteral("confirm_password"))->setText(confirm);
    }

    // Opening the route is enough to start the callback work. The wait ends when the controller
    // stops loading, whether with an error or at the legal step, and callers look at the
    // controller to tell which.
    static OAuthCallbackScreen *openCallback(const QString &route)
    {
        App::openSignedOut(route);
        OAuthCallbackScreen *page = App::page<OAuthCallbackScreen>();
        if (page)
            (void)QTest::qWaitFor([page] { return !page->controller()->isLoading; }, kWaitMs);
        return page;
    }

    // A code of the loopback provider for a user it knows.
    static std::string providerCode(const std::string &provider, const std::string &email)
    {
        // The service's state is reached through with(), which hands back what the lambda returns.
        // A fresh id for every code keeps tests that share the service from using each other's
        // codes.
        return app->service.state().with<testservice::AuthState>([&](testservice::AuthState &auth) {
            const std::string code = auth.nextId("code-");
            auth.addOAuthCode(provider, code, {email, "Provider User"});
            return code;
        });
    }
    // Enters a state for the provider directly into the service, so a callback can be tested
    // without opening a browser window first.
    static std::string startState(const std::string &provider)
    {
        return app->service.state().with<testservice::AuthState>([&](testservice::AuthState &auth) {
            const std::string s = auth.nextId("state-");
            auth.oauthStates[s] = provider;
            return s;
        });
    }

    static App *app;
    // A member and not a local variable, so it stays valid through the whole test and into
    // TearDown.
    KeySink sink;
    AppMessageSink *previousSink = nullptr;
};

App *SignUpOAuthTest::app = nullptr;

TEST_F(SignUpOAuthTest, UntickedBoxStopsSignUpBeforeAnythingElse)
{
    SignUpScreen *page = openSignUp();
    ASSERT_NE(page, nullptr);
    fill(page, QStringLiteral("Ivan"), QStringLiteral("ivan@mail.ru"), QStringLiteral("password-1"),
         QStringLiteral("password-1"));
    EXPECT_FALSE(page->registerButton()->isEnabled());
    // The disabled button does not cover this way in, so the controller has to check the box
    // itself. The fields are valid, which leaves the box as the only reason to stop.
    runSync(page->controller()->onLogin()); // what Enter runs
    EXPECT_EQ(sink.keys, QStringList{QStringLiteral("auth.legal.required")});
    EXPECT_EQ(app->service.recorder().count("/morlan.AuthService/Register"), 0u);

    // A real click, to cover the path from the box through the controller to the button; the
    // button follows after a turn of the event loop.
    page->legalRow()->checkBox()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->controller()->legalAccepted);
    EXPECT_TRUE(page->registerButton()->isEnabled());
}

TEST_F(SignUpOAuthTest, BadFieldsAndDifferentPasswordsSendNothing)
{
    SignUpScreen *page = openSignUp();
    ASSERT_NE(page, nullptr);
    // Accepted in advance, so that the legal check does not stop the form before the fields are
    // looked at.
    page->controller()->toggleLegal(true);
    // Each case spoils one thing in a valid form: a name of one letter, an address at a domain the
    // form refuses, a password of five characters, and a confirmation that differs only in its
    // capital letter. The last member names the field that must complain.
    struct Case {
        QString name, email, password, confirm, field;
    } cases[] = {
        {QStringLiteral("I"), QStringLiteral("ivan@mail.ru"), QStringLiteral("password-1"), QStringLiteral("password-1"), QStringLiteral("name")},
        {QStringLiteral("Ivan"), QStringLiteral("ivan@gmail.com"), QStringLiteral("password-1"), QStringLiteral("password-1"), QStringLiteral("email")},
        {QStringLiteral("Ivan"), QStringLiteral("ivan@mail.ru"), QStringLiteral("short"), QStringLiteral("short"), QStringLiteral("password")},
        {QStringLiteral("Ivan"), QStringLiteral("ivan@mail.ru"), QStringLiteral("password-1"), QStringLiteral("Password-1"), QStringLiteral("confirm_password")},
    };
    for (const Case &c : cases) {
        fill(page, c.name, c.email, c.password, c.confirm);
        runSync(page->controller()->onLogin());
        MyFormValidator &v = page->controller()->formValidator;
        // Runs the field's own rule on the form's current data; a value in the result is the error
        // text, and none means that the field is accepted.
        EXPECT_TRUE(v.getValidation(c.field)(v.getData().value(c.field)).has_value()) << c.field.toStdString();
    }
    // Checked once after the loop, since the recorder was emptied in SetUp and one call from any
    // of the cases would show.
    EXPECT_EQ(app->service.recorder().count("/morlan.AuthService/Register"), 0u);
}

TEST_F(SignUpOAuthTest, SignUpSendsTheAcceptanceAndNoLocalPath)
{
    // The start-up fetch failed: the page fetches the bundle itself.
    LegalBundleCache::instance().setBundle(std::nullopt);
    // With the cache emptied, sign-up can only succeed if the page gets the legal documents by
    // itself.
    SignUpScreen *page = openSignUp();
    ASSERT_NE(page, nullptr);
    page->controller()->toggleLegal(true);
    // Blanks and capitals are typed on purpose; the request checked below must carry the trimmed
    // name and the address in small letters.
    fill(page, QStringLiteral(" Анна Петрова "), QStringLiteral(" Anna@Yandex.RU "), QStringLiteral("anna-pass-1"),
         QStringLiteral("anna-pass-1"));
    runSync(page->controller()->onLogin());
    ASSERT_TRUE(QTest::qWaitFor([] { return route() == QStringLiteral("/auth/login"); }, kWaitMs)) << route().toStdString();

    const auto call = app->service.recorder().last("/morlan.AuthService/Register");
    ASSERT_TRUE(call.has_value());
    // The recorder keeps the request under its base type. The cast holds because the method name
    // passed to last() decides which message was stored.
    const auto &request = static_cast<const morlan::RegisterRequest &>(*call->request);
    EXPECT_EQ(request.email(), "anna@yandex.ru");
    EXPECT_EQ(request.name(), "Анна Петрова");
    ASSERT_TRUE(request.has_legal());
    EXPECT_FALSE(request.legal().bundleid().empty());
    EXPECT_GT(request.legal().items_size(), 0);
    // Sign-up accepts the documents of the bundle, but consent to cookies must not be recorded
    // along with them.
    for (const auto &item : request.legal().items())
        EXPECT_NE(item.kind(), "cookie");
    EXPECT_EQ(request.legal().pageurl(), QString(origin + QStringLiteral("/auth/register_account")).toStdString());
    // A desktop program has no web page of its own, so the address reported must come from the
    // configured origin and not from a path on the user's disk.
    EXPECT_EQ(request.legal().pageurl().find("file:"), std::string::npos);
    // The message may arrive before or after the change of route, so it is looked for first and
    // waited for only if it is missing.
    EXPECT_TRUE(sink.keys.contains(QStringLiteral("auth.signup.success")) || QTest::qWaitFor([this] {
        return sink.keys.contains(QStringLiteral("auth.signup.success"));
    }, kWaitMs));
}

// The name's length is counted without the blanks around it, and the name
// goes out as it was counted: a name of 50 letters and a blank passes and
// is sent as its 50 letters, never as 51 characters.
TEST_F(SignUpOAuthTest, TheNameGoesOutAsItsLengthWasCounted)
{
    // The letter takes two bytes in UTF-8, so the name is 50 characters but 100 bytes long; a
    // limit counted in bytes would refuse it.
    const QString fifty(50, QChar(u'я'));
    SignUpScreen *page = openSignUp();
    ASSERT_NE(page, nullptr);
    page->controller()->toggleLegal(true);
    fill(page, fifty + QLatin1Char(' '), QStringLiteral("fifty@mail.ru"), QStringLiteral("fifty-pass-1"),
         QStringLiteral("fifty-pass-1"));
    runSync(page->controller()->onLogin());
    ASSERT_TRUE(QTest::qWaitFor([] { return route() == QStringLiteral("/auth/login"); }, kWaitMs)) << route().toStdString();
    const auto call = app->service.recorder().last("/morlan.AuthService/Register");
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(QString::fromStdString(static_cast<const morlan::RegisterRequest &>(*call->request).name()), fifty);
    // The success message comes after the next frame: it lands here.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sink.keys.contains(QStringLiteral("auth.signup.success")); }, kWaitMs));
}

TEST_F(SignUpOAuthTest, CallbackWithErrorOrForeignStateSendsNothing)
{
    // The first address carries an error beside a code and a state, and the error has to win. The
    // second has no code to exchange.
    for (const QString &r : {QStringLiteral("/auth/oauth/vk?error=access_denied&code=c1&state=s1"),
                             QStringLiteral("/auth/oauth/vk?state=s1")}) {
        OAuthCallbackScreen *page = openCallback(r);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->controller()->errorText.has_value()) << r.toStdString();
        // A child widget never counts as visible inside a hidden page, so the button is only
        // required to show when the page itself does.
        EXPECT_TRUE(page->backButton()->isVisible() || !page->isVisible());
    }
    // The program remembers the state it began with; an answer that carries another one belongs to
    // a different sign-in and must stop before the service is called.
    OAuthCallbackController::setExpectedState(QStringLiteral("vk"), QStringLiteral("state-started"));
    OAuthCallbackScreen *page = openCallback(QStringLiteral("/auth/oauth/vk?code=c1&state=state-other"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->controller()->errorText.has_value());
    // Covers all three openings above, since nothing clears the recorder in between.
    EXPECT_EQ(app->service.recorder().count("/morlan.AuthService/OAuthComplete"), 0u);
}

TEST_F(SignUpOAuthTest, PayloadFillsGapsAndQueryWins)
{
    // The payload decodes to {"code":"p","state":"x","n":5}. Its code fills a gap, its state "x"
    // loses to the "q" of the query, and the number 5 arrives as text.
    const auto params = OAuthCallbackController::callbackParams(
        QStringLiteral("/auth/oauth/vk?state=q&payload=%7B%22code%22%3A%22p%22%2C%22state%22%3A%22x%22%2C%22n%22%3A5%7D"));
    EXPECT_EQ(params.value(QStringLiteral("code")), QStringLiteral("p"));
    EXPECT_EQ(params.value(QStringLiteral("state")), QStringLiteral("q"));
    EXPECT_EQ(params.value(QStringLiteral("n")), QStringLiteral("5"));
    // This payload decodes to [1], valid JSON but a list and not an object, so it has no names to
    // take parameters from.
    const auto broken = OAuthCallbackController::callbackParams(QStringLiteral("/auth/oauth/vk?payload=%5B1%5D"));
    EXPECT_FALSE(broken.contains(QStringLiteral("code")));
}

TEST_F(SignUpOAuthTest, LegalStepThenSignIn)
{
    const std::string code = providerCode("yandex", "oauth.new@yandex.ru");
    const std::string state = startState("yandex");
    // The device id is two encoded blanks. Only the two lowest markers, %1 and %2, are filled, so
    // each %20 stays as it is; a third argument would replace it.
    OAuthCallbackScreen *page = openCallback(QStringLiteral("/auth/oauth/yandex?code=%1&state=%2&device_id=%20%20")
                                                 .arg(QString::fromStdString(code), QString::fromStdString(state)));
    ASSERT_NE(page, nullptr);
    // The user is new to the service, so the first call ends in a request for consent and not in a
    // session.
    ASSERT_TRUE(page->controller()->needsLegal);
    EXPECT_FALSE(page->controller()->pendingId.isEmpty());
    EXPECT_FALSE(page->continueButton()->isEnabled());
    {
        const auto first = app->service.recorder().last("/morlan.AuthService/OAuthComplete");
        ASSERT_TRUE(first.has_value());
        const auto &request = static_cast<const morlan::OAuthCompleteRequest &>(*first->request);
        EXPECT_EQ(request.code(), code);
        // A device id of blanks counts as none and is left out of the request, not sent empty.
        EXPECT_FALSE(request.has_deviceid());
        // The return address has /app in front, unlike the route inside the program, and must be
        // the one the provider was given.
        EXPECT_EQ(request.redirecturi(), QString(origin + QStringLiteral("/app/auth/oauth/yandex")).toStdString());
    }

    page->legalRow()->checkBox()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->continueButton()->isEnabled());
    // Sends the second OAuthComplete call, this time with the acceptance.
    runSync(page->controller()->submitLegal());
    ASSERT_TRUE(QTest::qWaitFor([] { return AuthService::instance().isSignedIn(); }, kWaitMs));

    const auto second = app->service.recorder().last("/morlan.AuthService/OAuthComplete");
    ASSERT_TRUE(second.has_value());
    const auto &request = static_cast<const morlan::OAuthCompleteRequest &>(*second->request);
    // The pending id now stands for the whole first exchange. An authorization code is good for
    // one use, so code, state and return address must not be sent again.
    EXPECT_FALSE(request.pendingid().empty());
    EXPECT_FALSE(request.has_code());
    EXPECT_FALSE(request.has_state());
    EXPECT_FALSE(request.has_redirecturi());
    ASSERT_TRUE(request.has_legal());
    EXPECT_EQ(request.legal().pageurl(), QString(origin + QStringLiteral("/app/auth/oauth/yandex")).toStdString());
    for (const auto &item : request.legal().items())
        EXPECT_NE(item.kind(), "cookie");
    // The landing route replaces the sign-in pages.
    EXPECT_TRUE(QTest::qWaitFor([] { return !route().startsWith(QStringLiteral("/auth")); }, kWaitMs))
        << route().toStdString();
}

TEST_F(SignUpOAuthTest, BrowserWindowStopsAtTheReturnAddressOnly)
{
    const QString provider = QString::fromStdString(
        app->service.state().with<testservice::AuthState>([](testservice::AuthState &a) { return a.oauthProviderOrigin; }));
    auto authorize = [&](const QString &redirect) {
        QUrl url(provider + QStringLiteral("/vk/authorize"));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("state"), QStringLiteral("s-1"));
        q.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirect)));
        url.setQuery(q);
        return url;
    };
    const QString ret = QString(origin + QStringLiteral("/app/auth/oauth/vk"));

    // A provider that sends the user to a look-alike address is not answered.
    for (const QString &lookAlike : QStringList{origin + QStringLiteral("/app/auth/oauth/vkx"),
                                     QStringLiteral("https://site.morlan.test.evil.ru/app/auth/oauth/vk")}) {
        // Both look-alikes begin like the real address: vkx continues its path and the other
        // continues its host name. Comparing only the beginning would accept them, so path and
        // host have to match in full. The dialog has no parent and is owned by the pointer.
        std::unique_ptr<QDialog> dialog(
            OAuthWindowModule::createWindow(authorize(lookAlike), QUrl(ret), QStringLiteral("title"), nullptr));
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        // Looked up by object name as a plain QWidget, so this test needs no WebEngine type.
        QWidget *view = dialog->findChild<QWidget *>(QStringLiteral("OAuthBrowserView"));
        ASSERT_NE(view, nullptr);
        // The signal is named as text because it belongs to a class that this source does not
        // know; it is resolved when the program runs.
        QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
        ASSERT_TRUE(loaded.wait(kWaitMs)) << lookAlike.toStdString();
        QTest::qWait(200); // shows that the window does not take the address
        EXPECT_TRUE(dialog->property("returnedUrl").toUrl().isEmpty()) << lookAlike.toStdString();
        EXPECT_TRUE(dialog->isVisible());
    }

    // The real return address ends the window with the code and the state.
    WebEngineOAuthBrowser browser;
    // Waits until the window has closed itself; no one presses anything here, so reaching the
    // return address is what ends it.
    const DesktopOAuthBrowserResult result =
        runSync(browser.open(authorize(ret).toString(), ret, QStringLiteral("title")));
    ASSERT_TRUE(result.uri.has_value());
    EXPECT_FALSE(result.webviewUnavailable);
    EXPECT_EQ(result.uri->path(), QStringLiteral("/app/auth/oauth/vk"));
    const QUrlQuery query(*result.uri);
    // The state must come back exactly as it was sent, since the callback compares it with the one
    // it remembers.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("s-1"));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("code")).isEmpty());
}

TEST_F(SignUpOAuthTest, ClosingTheWindowAnswersNone)
{
    WebEngineOAuthBrowser browser;
    // Scheduled before open(), which is waited for until the window ends; the timer fires inside
    // that wait. The delay gives the window time to appear.
    QTimer::singleShot(1500, [] {
        // The window's class is compared by name, because it lives in the separately loaded
        // library and its type is not known here.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->inherits("OAuthBrowserDialog") && d->isVisible())
                d->reject();
    });
    const DesktopOAuthBrowserResult result = runSync(
        browser.open(QStringLiteral("about:blank"), origin + QStringLiteral("/app/auth/oauth/vk"), QStringLiteral("t")));
    // Closing gives no address, yet it is not the same as a missing window: the flag below stays
    // false, so a caller can tell the two apart.
    EXPECT_FALSE(result.uri.has_value());
    EXPECT_FALSE(result.webviewUnavailable);
}

TEST_F(SignUpOAuthTest, WithoutTheWindowLibraryTheWindowIsUnavailable)
{
    // The path is shared by the whole program, so it is kept here and put back before the checks,
    // whatever they find.
    const QString real = OAuthWindowModule::path();
    QTemporaryDir empty;
    // The directory is new and empty, so no library can be found under this name.
    OAuthWindowModule::setPath(QDir(empty.path()).filePath(QStringLiteral("missing_window")));
    WebEngineOAuthBrowser browser;
    const DesktopOAuthBrowserResult result = runSync(
        browser.open(QStringLiteral("about:blank"), origin + QStringLiteral("/app/auth/oauth/vk"), QStringLiteral("t")));
    OAuthWindowModule::setPath(real);
    EXPECT_FALSE(result.uri.has_value());
    EXPECT_TRUE(result.webviewUnavailable);
}

TEST_F(SignUpOAuthTest, ProviderSignInFromTheLoginPageThroughTheWindow)
{
    // Decides which user the provider's page signs in, so the flow needs no input in the window.
    app->service.state().with<testservice::AuthState>([](testservice::AuthState &a) {
        a.oauthIdentities["vk"] = {"window.user@vk.ru", "Window User"};
        return 0;
    });
    DesktopOAuthBrowser::setInstance(std::make_shared<WebEngineOAuthBrowser>());
    App::openSignedOut(QStringLiteral("/auth/login"));
    LoginScreen *login = App::page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    // Runs the window part from start to end: the provider's page opens, answers at once and sends
    // the browser to the return address.
    runSync(login->controller()->startOAuth(QStringLiteral("vk")));
    // Removed before the first assertion that follows, so a failure there cannot leave this
    // browser set for later tests.
    DesktopOAuthBrowser::setInstance(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return App::page<OAuthCallbackScreen>() != nullptr; }, kWaitMs))
        << route().toStdString();
    OAuthCallbackScreen *page = App::page<OAuthCallbackScreen>();
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->controller()->isLoading; }, kWaitMs));
    // This identity has no account yet, so the legal step must come up; on failure the error text
    // of the page is printed.
    ASSERT_TRUE(page->controller()->needsLegal) << page->controller()->errorText.value_or(QString()).toStdString();
    page->controller()->toggleLegal(true);
    runSync(page->controller()->submitLegal());
    EXPECT_TRUE(QTest::qWaitFor([] { return AuthService::instance().isSignedIn(); }, kWaitMs));
}

} // namespace
