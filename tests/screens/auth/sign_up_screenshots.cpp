// Screenshots of sign-up, the OAuth legal step and the OAuth browser window,
// taken by hand under Xvfb:
//   QTWEBENGINE_DISABLE_SANDBOX=1 xvfb-run -a build/ci/tests/screens/auth/sign_up_screenshots OUTDIR
#include "auth_app.h"

#include "app/forms/form_text_controller.h"
#include "app/oauth/desktop_oauth_browser.h"
#include "app/url_service.h"
#include "core/storage/theme_customizer.h"
#include "screens/auth/oauth_callback_screen.h"
#include "screens/auth/sign_up_screen.h"
#include "shell/my_app.h"
#include "shell/oauth/oauth_window_module.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QDialog>

#include <cstdio>
#include <memory>

using morlan::test::kWaitMs;

namespace {

// Set once at the start of main, before the first save, since each picture's path is built from
// it.
QString outDir;

void settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Pass the name without its extension: the suffix added here also tells QPixmap::save which image
// format to write.
void save(const QPixmap &pixmap, const QString &name)
{
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    pixmap.save(path);
    std::printf("%s\n", qPrintable(path));
}

// The resize must come before settle, so that the new layout is in place when the widget is drawn.
// QWidget::grab draws this widget and its children only; a tooltip or other separate window needs
// a grab of the screen.
void shoot(QWidget *root, const QString &name, QSize size)
{
    root->resize(size);
    settle();
    save(root->grab(), name);
}

// Skips the switch when the mode is already set, but settles in either case.
void setTheme(ThemeMode mode)
{
    if (ThemeCustomizer::instance().theme != mode)
        ThemeCustomizer::setTheme(mode);
    settle();
}

// Sets the text through the form's controllers, with no key events. The string keys must match the
// names the page gave its fields.
void fill(SignUpScreen *page, const QString &name, const QString &email, const QString &password, const QString &confirm)
{
    MyFormValidator &v = page->controller()->formValidator;
    v.getController(QStringLiteral("name"))->setText(name);
    v.getController(QStringLiteral("email"))->setText(email);
    v.getController(QStringLiteral("password"))->setText(password);
    v.getController(QStringLiteral("confirm_password"))->setText(confirm);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    // Without an argument the pictures go to "shots" under the working directory.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    // Held by a raw pointer so that main can choose when it is destroyed, which is before qapp
    // leaves scope.
    auto *app = new authtest::App;
    UrlService::setWebOrigin(QStringLiteral("https://site.morlan.test"));
    QWidget *root = app->startup.root();
    root->show();
    const QSize wide(1280, 860);
    const QSize narrow(420, 900);

    setTheme(ThemeMode::light);
    authtest::App::openSignedOut(QStringLiteral("/auth/register_account"));
    auto *signUp = authtest::App::page<SignUpScreen>();
    shoot(root, QStringLiteral("signup_wide_light"), wide);
    // The e-mail hint badge's tooltip, from the screen.
    signUp->emailHint()->click();
    settle(20);
    // Window id 0 grabs the whole screen. A tooltip is a window of its own, so root->grab() would
    // leave it out.
    save(root->screen()->grabWindow(0), QStringLiteral("signup_email_hint"));
    signUp->passwordHint()->click();
    settle(20);
    save(root->screen()->grabWindow(0), QStringLiteral("signup_password_hint"));

    signUp->controller()->toggleLegal(true);
    // Both submits use passwords that differ (anna-pass-1 and anna-pass-2). Only the address
    // changes, from gmail.com to mail.ru, so the first picture is named for the address and the
    // second for the mismatch.
    fill(signUp, QStringLiteral("Анна Петрова"), QStringLiteral("anna@gmail.com"), QStringLiteral("anna-pass-1"),
         QStringLiteral("anna-pass-2"));
    morlan::test::runSync(signUp->controller()->onLogin());
    shoot(root, QStringLiteral("signup_bad_email_light"), wide);
    fill(signUp, QStringLiteral("Анна Петрова"), QStringLiteral("anna@mail.ru"), QStringLiteral("anna-pass-1"),
         QStringLiteral("anna-pass-2"));
    morlan::test::runSync(signUp->controller()->onLogin());
    setTheme(ThemeMode::dark);
    shoot(root, QStringLiteral("signup_mismatch_dark_narrow"), narrow);
    setTheme(ThemeMode::light);
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
    ThemeCustomizer::notify();
    shoot(root, QStringLiteral("signup_wide_ru"), wide);
    // Goes back to English so that the pictures after this one are not in Russian.
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    ThemeCustomizer::notify();

    // The legal step of a provider sign-in for a new user.
    const auto [code, state] = app->service.state().with<testservice::AuthState>([](testservice::AuthState &auth) {
        // The code and the state are both registered with the service under "yandex", the provider
        // named in the route opened below, so the callback page arrives with values the service
        // knows.
        const std::string c = auth.nextId("code-");
        auth.addOAuthCode("yandex", c, {"shot.user@yandex.ru", "Shot User"});
        const std::string s = auth.nextId("state-");
        auth.oauthStates[s] = "yandex";
        return std::pair{c, s};
    });
    authtest::App::openSignedOut(QStringLiteral("/auth/oauth/yandex?code=%1&state=%2")
                                     .arg(QString::fromStdString(code), QString::fromStdString(state)));
    auto *callback = authtest::App::page<OAuthCallbackScreen>();
    (void)QTest::qWaitFor([callback] { return !callback->controller()->isLoading; }, kWaitMs);
    shoot(root, QStringLiteral("oauth_legal_light"), wide);
    callback->controller()->toggleLegal(true);
    setTheme(ThemeMode::dark);
    shoot(root, QStringLiteral("oauth_legal_ticked_dark"), wide);
    setTheme(ThemeMode::light);
    authtest::App::openSignedOut(QStringLiteral("/auth/oauth/vk?error=access_denied"));
    shoot(root, QStringLiteral("oauth_failed_light"), wide);

    // The browser window on a page standing for the provider's, loaded as
    // the program loads it.
    OAuthWindowModule::setPath(QStringLiteral(MORLAN_OAUTH_WINDOW_PATH));
    std::unique_ptr<QDialog> dialog(OAuthWindowModule::createWindow(
        QUrl(QStringLiteral("data:text/html,<h2 style='font-family:sans-serif'>Provider sign-in page</h2><p style='font-family:sans-serif'>Allow access?</p>")),
        QUrl(QStringLiteral("https://site.morlan.test/app/auth/oauth/vk")), QStringLiteral("Continue signing in"),
        nullptr));
    if (!dialog) {
        std::fprintf(stderr, "the OAuth window library did not load\n");
        return 1;
    }
    dialog->show();
    // The spy has to exist before the page finishes loading, because it records only signals sent
    // after its creation. The view is found by object name and the signal is named by string, so
    // the view's own class is not needed here.
    QSignalSpy loaded(dialog->findChild<QWidget *>(QStringLiteral("OAuthBrowserView")), SIGNAL(loadFinished(bool)));
    loaded.wait(10000);
    settle(30);
    save(root->screen()->grabWindow(0), QStringLiteral("oauth_window_screen"));
    save(dialog->grab(), QStringLiteral("oauth_window"));
    // Only closes the window. The unique_ptr deletes it when main returns, still before qapp,
    // which was declared earlier.
    dialog->reject();

    // Widgets must be gone before the QApplication is, so both deletes come before the return that
    // destroys qapp.
    delete root;
    delete app;
    return 0;
}
