#include "app/navigation/navigation_service.h"
#include "data/client/api_client.h"
#include "shell/locator.h"
#include "app/session/auth_service.h"
#include "app/legal_bundle_cache.h"
#include "test_service.h"
#include "shell/app_startup.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"

#include "support/coro.h"
#include "support/wait.h"

#include "shell_run.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

namespace {

// Records the order of the steps; every step does nothing else.
class RecordingStartup : public AppStartup {
public:
    QStringList steps;
    bool titleBar = false;

protected:
    bool consumeDesktopWebViewTitleBar(const QStringList& args) override
    {
        steps << "titleBar";
        return titleBar || args.contains("--desktop-webview-title-bar");
    }
    void ensureInitialized() override { steps << "binding"; }
    QCoro::Task<> cancelLinuxOsNotifications() override
    {
        steps << "cancelLinuxOsNotifications";
        co_return;
    }
    QCoro::Task<> initLocalStorage() override
    {
        steps << "localStorage";
        co_return;
    }
    void setupLocator() override { steps << "setupLocator"; }
    QCoro::Task<> initLanguage() override
    {
        steps << "language";
        co_return;
    }
    QCoro::Task<> changeLanguage() override
    {
        steps << "translations";
        co_return;
    }
    QCoro::Task<> bootstrapAuth() override
    {
        steps << "bootstrap";
        co_return;
    }
    QCoro::Task<> fetchLegalBundle() override
    {
        steps << "legalBundle";
        co_return;
    }
    void initStyle() override { steps << "style"; }
    QCoro::Task<> initOsNotifications() override
    {
        steps << "osNotifications";
        co_return;
    }
    void attachPushListeners() override { steps << "pushListeners"; }
    void showRoot() override { steps << "root"; }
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

