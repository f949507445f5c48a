// Starting again with a saved sign-in, against the local test service: the
// program lands on the signed-in user's page with the left bar filled, and
// on the sign-in page when the service refuses the saved session.

#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/session/auth_service.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "ui/frame/left_bar.h"

#include "test_service.h"
#include "user_service_state.h"

#include "support/coro.h"
#include "support/wait.h"

#include "shell_run.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

QString route()
{
    NavigationService* nav = NavigationService::instance();
    return nav ? nav->currentRoute() : QString();
}

// The entries of the shown left bar.
int shownLeftBarItems(QWidget* root)
{
    for (LeftBar* bar : root->findChildren<LeftBar*>()) {
        if (bar->isVisible())
            return int(bar->items().size());
    }
    return 0;
}

bool welcomeShown(QWidget* root)
{
    const auto* welcome = root->findChild<QLabel*>(QStringLiteral("Welcome"));
    return welcome && welcome->isVisible();
}

} // namespace

// In an executable of its own: the service client is built once per
// process, for the endpoint known at that moment. The three starts share
// the process's credential store (in memory without a Secret Service) and
// its preferences.
TEST(Startup, SavedSessionLandsOnItsPageAndARefusedOneOnSignIn)
{
    QTemporaryDir stateDir;
    ASSERT_TRUE(stateDir.isValid());
    testservice::TestServiceOptions options;
    options.stateDir = stateDir.path().toStdString();
    auto service = std::make_unique<testservice::TestService>(options);
    service->start();
    setServiceEndpoint({QString::fromStdString(service->address()), QString::fromStdString(service->caFile())});
    service->state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts& a) { return a.add("ann@example.test", "Ann", "password1", 1 << 3); });

    // First start: nothing saved, the sign-in page; the user signs in.
    {
        ShellRun shell;
        ASSERT_TRUE(shell.run());
        EXPECT_EQ(route(), RouteNames::login);
        const std::optional<AuthService::FieldErrors> refused = runSync(AuthService::instance().loginUser(
            {{QStringLiteral("email"), QStringLiteral("ann@example.test")},
             {QStringLiteral("password"), QStringLiteral("password1")}}));
        ASSERT_FALSE(refused.has_value());
        delete shell.startup.root();
    }

    // Started again: the saved session is restored and the user lands on
    // the workspace list, with the menu. The service answers late, so the
    // home page is up before the restore settles.
    const std::string currentUser = "/morlan.UserService/GetCurrentUser";
    service->faults().delayNext(currentUser, std::chrono::milliseconds(1500));
    {
        ShellRun shell;
        ASSERT_TRUE(shell.run());
        QWidget* root = shell.startup.root();
        EXPECT_TRUE(QTest::qWaitFor([] { return route() == QStringLiteral("/app/workspace/list"); }, kWaitMs))
            << route().toStdString();
        EXPECT_TRUE(AuthService::instance().isSignedIn());
        EXPECT_FALSE(welcomeShown(root));
        EXPECT_GT(shownLeftBarItems(root), 0);
        delete root;
    }

    // The service comes back without its sessions (a new token key): the
    // saved session is refused and the user is on the sign-in page.
    service.reset();
    ASSERT_TRUE(QFile::remove(QDir(stateDir.path()).filePath(QStringLiteral("sessions"))));
    service = std::make_unique<testservice::TestService>(options);
    service->start();
    service->faults().delayNext(currentUser, std::chrono::milliseconds(1500));
    {
        ShellRun shell;
        ASSERT_TRUE(shell.run());
        QWidget* root = shell.startup.root();
        EXPECT_TRUE(QTest::qWaitFor([] { return route() == RouteNames::login; }, kWaitMs)) << route().toStdString();
        EXPECT_FALSE(AuthService::instance().isSignedIn());
        EXPECT_FALSE(welcomeShown(root));
        delete root;
    }
}
