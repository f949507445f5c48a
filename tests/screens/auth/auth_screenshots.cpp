// Screenshots of the sign-in pages, taken by hand under Xvfb:
//   xvfb-run -a build/ci/tests/screens/auth/auth_screenshots OUTDIR
// The program starts against the local test service as in the tests and
// each page is drawn into a PNG: login wide and narrow in both themes, a
// refused sign-in, the password reset request, e-mail verification, and the
// frame after the demo account signed in.

#include "auth_app.h"

#include "app/forms/form_text_controller.h"
#include "core/storage/theme_customizer.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/verify_email_screen.h"
#include "shell/my_app.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

// Set once at the start of main, before the first call of shoot().
QString outDir;

// Spends about 300 ms in ten rounds of event handling, so that layouts, delayed redraws and short
// animations can finish. It waits for a time and not for a condition, so slow work may need more
// rounds.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// Resizes before settling, because the picture has to show the layout for the new size. The widget
// draws itself into the picture, and the path is printed so the caller can find the file.
void shoot(QWidget* root, const QString& name, QSize size)
{
    root->resize(size);
    settle();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    root->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Does not set the theme that is already active, but settles in either case, so a shot may follow
// directly.
void setTheme(ThemeMode mode)
{
    if (ThemeCustomizer::instance().theme != mode)
        ThemeCustomizer::setTheme(mode);
    settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Without an argument the pictures go to the folder "shots" under the current directory.
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    // Created on the heap so that it can be deleted at the end of main, while the QApplication
    // still exists.
    auto* app = new authtest::App;
    QWidget* root = app->startup.root();
    const QSize wide(1280, 800);
    const QSize narrow(420, 820);

    authtest::App::openSignedOut(QStringLiteral("/auth/login"));
    setTheme(ThemeMode::light);
    shoot(root, QStringLiteral("login_wide_light"), wide);
    shoot(root, QStringLiteral("login_narrow_light"), narrow);
    setTheme(ThemeMode::dark);
    shoot(root, QStringLiteral("login_wide_dark"), wide);
    shoot(root, QStringLiteral("login_narrow_dark"), narrow);

    // The focus of the keyboard on each control of the page in turn, as
    // Tab takes it there, in both themes.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        authtest::App::openSignedOut(QStringLiteral("/auth/login"));
        root->resize(wide);
        root->activateWindow();
        settle();
        // If nothing has the focus this is null, the loop below does not run and no focus pictures
        // are made for this theme.
        QWidget* first = QApplication::focusWidget();
        for (int i = 0; i < 20 && QApplication::focusWidget(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            const QString what = focused->objectName().isEmpty() ? QString::fromLatin1(focused->metaObject()->className())
                                                                 : focused->objectName();
            // The number keeps stops of the same class apart and the files in walking order: index
            // 2 on RememberMe in the dark theme gives login_focus_dark_02_RememberMe.png.
            shoot(root, QStringLiteral("login_focus_%1_%2_%3")
                            .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark"))
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .arg(what),
                  wide);
            QTest::keyClick(focused, Qt::Key_Tab);
            settle();
            // Checked after the key press, so the first control is drawn once and the walk ends
            // when it comes round.
            if (QApplication::focusWidget() == first)
                break;
        }
    }
    setTheme(ThemeMode::light);

    // The same page in Russian, then back.
    setTheme(ThemeMode::light);
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
    // The page stays open while the language changes, so it has to be told to take the new texts
    // before the shot.
    ThemeCustomizer::notify();
    shoot(root, QStringLiteral("login_wide_ru"), wide);
    morlan::test::runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    ThemeCustomizer::notify();

    // This is still the page opened by the last round of the focus loop.
    auto* login = authtest::App::page<LoginScreen>();
    login->controller()->formValidator.getController(QStringLiteral("email"))->setText(authtest::demoEmail);
    login->controller()->formValidator.getController(QStringLiteral("password"))->setText(QStringLiteral("wrong-pass"));
    morlan::test::runSync(login->controller()->onLogin());
    shoot(root, QStringLiteral("login_wrong_password"), wide);

    login->controller()->gotoForgotPasswordScreen();
    settle();
    shoot(root, QStringLiteral("reset_light"), wide);
    setTheme(ThemeMode::dark);
    shoot(root, QStringLiteral("reset_dark"), narrow);
    setTheme(ThemeMode::light);

    authtest::App::openSignedOut(QStringLiteral("/auth/login"));
    // Fetched again, as the route was opened anew and the earlier pointer may belong to a page
    // that is gone.
    login = authtest::App::page<LoginScreen>();
    login->controller()->formValidator.getController(QStringLiteral("email"))->setText(authtest::newEmail);
    login->controller()->formValidator.getController(QStringLiteral("password"))->setText(authtest::newPassword);
    morlan::test::runSync(login->controller()->onLogin());
    settle();
    shoot(root, QStringLiteral("verify_light"), wide);
    // If the sign-in led elsewhere, the step is left out and the remaining pictures are still
    // taken.
    if (auto* verify = authtest::App::page<VerifyEmailScreen>()) {
        // Five characters, one fewer than a mailed code has, to bring up the error under the
        // field.
        verify->controller()->formValidator.getController(QStringLiteral("code"))->setText(QStringLiteral("12345"));
        morlan::test::runSync(verify->controller()->onVerify());
    }
    setTheme(ThemeMode::dark);
    shoot(root, QStringLiteral("verify_short_code_dark"), wide);
    setTheme(ThemeMode::light);

    authtest::App::openSignedOut(QStringLiteral("/auth/login"));
    login = authtest::App::page<LoginScreen>();
    login->controller()->formValidator.getController(QStringLiteral("email"))->setText(authtest::demoEmail);
    login->controller()->formValidator.getController(QStringLiteral("password"))->setText(authtest::demoPassword);
    morlan::test::runSync(login->controller()->onLogin());
    settle();
    shoot(root, QStringLiteral("signed_in_frame"), wide);
    // Tells whoever looks at the pictures whether the last one really shows a page behind the
    // sign-in.
    std::printf("route %s\n", qPrintable(NavigationService::instance()->currentRoute()));

    // The widgets go before the program objects they use, and both before the QApplication.
    delete root;
    delete app;
    return 0;
}
