#include "app/navigation/navigation_service.h"
#include "data/client/api_client.h"
#include "shell/locator.h"
#include "app/session/auth_service.h"
#include "app/legal_bundle_cache.h"
#include "core/errors/exception_text.h"
#include "test_service.h"
#include "shell/app_startup.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "core/i18n/language.h"

#include "support/coro.h"
#include "support/languages.h"
#include "support/wait.h"

#include "shell_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

// Records the order of the steps; every step does nothing else, except
// the step named `throwAt`, which throws once recorded. Records too what the
// start reports and the code it ends the event loop with.
class RecordingStartup : public AppStartup {
public:
    QStringList steps;
    bool titleBar = false;
    QString throwAt;
    QStringList reported;
    std::optional<int> endedWith;

protected:
    void step(const QString& name)
    {
        steps << name;
        if (name == throwAt)
            throw std::runtime_error("step " + name.toStdString() + " failed");
    }
    bool consumeDesktopWebViewTitleBar(const QStringList& args) override
    {
        step("titleBar");
        return titleBar || args.contains("--desktop-webview-title-bar");
    }
    void ensureInitialized() override { step("binding"); }
    QCoro::Task<> cancelLinuxOsNotifications() override
    {
        step("cancelLinuxOsNotifications");
        co_return;
    }
    QCoro::Task<> initLocalStorage() override
    {
        step("localStorage");
        co_return;
    }
    void setupLocator() override { step("setupLocator"); }
    QCoro::Task<> initLanguage() override
    {
        // Resumed later, as a step that reads a file on a worker.
        co_await morlan::test::pause(1);
        step("language");
    }
    QCoro::Task<> changeLanguage() override
    {
        step("translations");
        co_return;
    }
    QCoro::Task<> bootstrapAuth() override
    {
        step("bootstrap");
        co_return;
    }
    QCoro::Task<> fetchLegalBundle() override
    {
        step("legalBundle");
        co_return;
    }
    void initStyle() override { step("style"); }
    QCoro::Task<> initOsNotifications() override
    {
        step("osNotifications");
        co_return;
    }
    void attachPushListeners() override { step("pushListeners"); }
    void showRoot() override { step("root"); }
    QCoro::Task<> reportFailure(std::exception_ptr failure) override
    {
        reported << exceptionText(failure);
        co_return;
    }
    void endEventLoop(int code) override { endedWith = code; }
};

// The program's own start whose local storage cannot be opened.
class ShellStartupWithUnreadableStorage : public ShellStartup {
public:
    using ShellStartup::ShellStartup;

protected:
    QCoro::Task<> initLocalStorage() override
    {
        throw std::runtime_error("the preferences cannot be read");
        co_return;
    }
};

// The program's own start, its report of a failure called alone.
class ShellStartupReportingAFailure : public ShellStartup {
public:
    using ShellStartup::ShellStartup;
    using ShellStartup::reportFailure;
};

// The start-up's failure box once shown, or null.
QMessageBox* shownStartupFailedBox()
{
    QMessageBox* box = nullptr;
    // A box that never shows answers null, which the caller checks.
    (void)QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String("startupFailedDialog"))
                box = qobject_cast<QMessageBox*>(w);
        }
        return box != nullptr;
    }, kWaitMs);
    return box;
}

// The system's locales as the start-up reads them, while it lives.
class ScopedSystemLocale {
public:
    explicit ScopedSystemLocale(const QString& name)
    {
        Language::setSystemLocalesProvider([name] { return Language::SystemLocales{{name}, name}; });
    }
    ~ScopedSystemLocale() { Language::setSystemLocalesProvider({}); }
    ScopedSystemLocale(const ScopedSystemLocale&) = delete;
    ScopedSystemLocale& operator=(const ScopedSystemLocale&) = delete;
};

} // namespace

TEST(Startup, StepsRunInOrder)
{
    RecordingStartup s;
    EXPECT_TRUE(morlan::test::runSync(s.run({"morlan_client"})));
    EXPECT_EQ(s.steps, (QStringList{"titleBar", "binding", "cancelLinuxOsNotifications", "localStorage",
                                    "setupLocator", "language", "translations", "bootstrap", "legalBundle",
                                    "style", "osNotifications", "pushListeners", "root"}));
}

TEST(Startup, TitleBarProcessDoesNothingElse)
{
    RecordingStartup s;
    EXPECT_FALSE(morlan::test::runSync(s.run({"morlan_client", "--desktop-webview-title-bar"})));
    EXPECT_EQ(s.steps, QStringList{"titleBar"});
}

// A step that throws ends the start there: nothing after it runs, the
// failure is reported with its reason, and the program ends with a code of
// failure instead of running on with no window. The title bar's process
// ends with 0; a window shown leaves the program running.
TEST(Startup, AStepThatThrowsIsReportedAndTheProgramEndsWithAFailure)
{
    using Outcome = AppStartup::Outcome;
    const QStringList all{"titleBar", "binding", "cancelLinuxOsNotifications", "localStorage",
                          "setupLocator", "language", "translations", "bootstrap", "legalBundle",
                          "style", "osNotifications", "pushListeners", "root"};
    struct Case {
        QString throwAt;
        bool titleBar;
        Outcome outcome;
        int stepsRun;
        std::optional<int> endedWith;
    };
    const QList<Case> cases{
        {"binding", false, Outcome::failed, 2, 1},     // before the application exists
        {"language", false, Outcome::failed, 6, 1},    // after a wait
        {"root", false, Outcome::failed, 13, 1},       // the window's own step
        {QString(), true, Outcome::titleBarOnly, 1, 0},
        {QString(), false, Outcome::windowShown, 13, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throwAt.isEmpty() ? (c.titleBar ? "title bar" : "no failure") : c.throwAt.toStdString());
        RecordingStartup s;
        s.throwAt = c.throwAt;
        s.titleBar = c.titleBar;
        EXPECT_EQ(morlan::test::runSync(s.start({"morlan_client"})), c.outcome);
        EXPECT_EQ(s.steps, all.mid(0, c.stepsRun));
        EXPECT_EQ(s.endedWith, c.endedWith);
        if (c.outcome == Outcome::failed) {
            EXPECT_EQ(s.reported, QStringList{"step " + c.throwAt + " failed"});
            EXPECT_NE(AppStartup::exitCode(c.outcome), 0);
        } else {
            EXPECT_TRUE(s.reported.isEmpty());
            EXPECT_EQ(AppStartup::exitCode(c.outcome), 0);
        }
    }
}

// The program's own start with a step that throws before the window is
// shown: a message box says that it could not start and why, and once it is
// closed the event loop ends with a code of failure.
TEST(Startup, AFailedStartIsShownAndEndsTheEventLoopWithAFailure)
{
    int argc = 1;
    char arg0[] = "morlan_client";
    char* argv[] = {arg0, nullptr};
    const ScopedSystemLocale english(QStringLiteral("en-GB"));
    ShellStartupWithUnreadableStorage startup(argc, argv);
    QCoro::Task<AppStartup::Outcome> started = startup.start({"morlan_client"});
    QMessageBox* box = shownStartupFailedBox();
    ASSERT_NE(box, nullptr);
    // No texts were loaded yet: the box says it in words of its own.
    EXPECT_EQ(box->windowTitle(), QStringLiteral("The program could not start"));
    EXPECT_EQ(box->text(), QStringLiteral("The program could not start and will close. The reason:\n\n"
                                          "the preferences cannot be read"));
    EXPECT_EQ(startup.root(), nullptr);
    ASSERT_EQ(box->buttons().size(), 1);
    box->buttons().first()->click();
    // A loop that is not ended fails here rather than hang.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    hang.start(kWaitMs);
    EXPECT_EQ(QApplication::exec(), 1);
    hang.stop();
    EXPECT_EQ(morlan::test::runSync(std::move(started)), AppStartup::Outcome::failed);
}

// The failure box of a start that failed before any texts were loaded says
// it in words of its own, in the system's language (English unless it is
// Russian); once a language's texts are loaded, in them.
TEST(Startup, TheFailureBoxSpeaksBeforeAnyTextsAreLoaded)
{
    int argc = 1;
    char arg0[] = "morlan_client";
    char* argv[] = {arg0, nullptr};
    struct Case {
        const char* name;
        QString system;
        std::optional<Language> loaded;
        QString title;
        QString message;
        QString button;
    };
    const QString english = QStringLiteral("The program could not start");
    const QString englishMessage = QStringLiteral("The program could not start and will close. The reason:");
    const QString russian = QStringLiteral("Программа не запустилась");
    const QString russianMessage = QStringLiteral("Программа не смогла запуститься и будет закрыта. Причина:");
    const QList<Case> cases{
        {"no texts, an English system", "en-US", std::nullopt, english, englishMessage, "OK"},
        {"no texts, a Russian system", "ru-RU", std::nullopt, russian, russianMessage, "ОК"},
        {"no texts, a system in another language", "de-DE", std::nullopt, english, englishMessage, "OK"},
        {"Russian texts loaded, an English system", "en-US", morlan::test::kRu, russian, russianMessage, "ОК"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedSystemLocale system(c.system);
        std::optional<morlan::test::ScopedLanguage> texts;
        if (c.loaded) {
            texts.emplace(*c.loaded);
            ASSERT_TRUE(texts->loaded);
        }
        ShellStartupReportingAFailure startup(argc, argv);
        QCoro::Task<> reported =
            startup.reportFailure(std::make_exception_ptr(std::runtime_error("the preferences cannot be read")));
        QMessageBox* box = shownStartupFailedBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), c.title);
        EXPECT_EQ(box->text(), c.message + QStringLiteral("\n\nthe preferences cannot be read"));
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().first()->text(), c.button);
        box->buttons().first()->click();
        morlan::test::runSync(std::move(reported));
    }
}

// The real sequence against a service that cannot be reached: the root is
// still shown, the user is signed out and no legal bundle is cached.
TEST(Startup, UnreachableServiceStillShowsTheRootSignedOut)
{
    testservice::TestService service;
    service.start();
    const QString ca = QString::fromStdString(service.caFile());
    service.stop(); // nothing listens on that port any more
    setServiceEndpoint({QString::fromStdString(service.address()), ca});

    ShellRun shell;
    EXPECT_TRUE(shell.run());
    ShellStartup& startup = shell.startup;
    ASSERT_NE(startup.root(), nullptr);
    EXPECT_TRUE(startup.root()->isVisible());
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_FALSE(LegalBundleCache::instance().hasBundle());
    // The root's guard sent the signed-out user from "/" to the sign-in page.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return NavigationService::instance()->currentRoute() == QStringLiteral("/auth/login"); }, kWaitMs))
        << NavigationService::instance()->currentRoute().toStdString();
    delete startup.root();
}

