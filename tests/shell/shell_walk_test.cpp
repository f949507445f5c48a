// The program as a user meets it after a restart: the saved session is
// restored while the window is up, the user lands on the page of the
// restored roles with the navigation filled in, and leaves a workspace
// through the navigation. A refused saved session ends on the sign-in page.

#include "app/controller_registry.h"
#include "app/navigation/navigation_service.h"
#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"
#include "core/i18n/translator.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage_in_memory.h"
#include "screens/workspaces/workspace_list_controller.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "ui/frame/left_bar.h"
#include "ui/frame/navigation_item.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_view.h"
#include "ui/navigation/navigator.h"

#include "auth_service.h"
#include "test_service.h"
#include "user_service_state.h"
#include "workspace_state.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

constexpr qint64 kUser = 1LL << 3;

// The program's start-up with its preferences in a folder of the test,
// where the signed-in flag of the last run is set.
class RestartedShell : public ShellStartup {
public:
    explicit RestartedShell(const QString& prefs)
        : ShellStartup(m_argc, m_argv)
        , m_prefs(prefs)
    {
    }

protected:
    QCoro::Task<> initLocalStorage() override
    {
        co_await LocalStorage::init({m_prefs, std::make_shared<InMemorySecretStore>()});
        co_await LocalStorage::setLoggedInUser(true);
        AuthService::instance().setSignedIn(LocalStorage::getLoggedInUser());
    }

private:
    int m_argc = 1;
    char m_arg0[14] = "morlan_client";
    char* m_argv[2] = {m_arg0, nullptr};
    QString m_prefs;
};

class ShellWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = new testservice::TestService;
        service->start();
        setServiceEndpoint({QString::fromStdString(service->address()), QString::fromStdString(service->caFile())});
        getIt().registerLazySingleton<TokenStorage>([] { return std::make_shared<InMemoryTokenStorage>(); });
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void TearDown() override
    {
        delete startup.root();
        AuthService::instance().clearSession();
        runSync(LocalStorage::flush());
        LocalStorage::close();
    }

    // Restarts the program with the saved pair and waits until it settles.
    void restartWith(const TokenPair& saved)
    {
        setupLocator();
        runSync(getIt().get<AuthTokenManager>().save(saved));
        ASSERT_TRUE(runSync(startup.run({"morlan_client"})));
        runSync(startup.settled());
    }

    NavigationService* nav() const { return startup.root()->navigator(); }

    bool waitForRoute(const QString& route) const
    {
        return QTest::qWaitFor([&] { return nav()->currentRoute() == route; }, 5000);
    }

    // The navigation of the page in front.
    LeftBar* leftBar() const
    {
        const QList<LeftBar*> bars = startup.root()->findChildren<LeftBar*>();
        for (LeftBar* bar : bars) {
            if (bar->isVisible())
                return bar;
        }
        return nullptr;
    }

    static testservice::TestService* service;
    QTemporaryDir dir;
    RestartedShell startup{dir.filePath(QStringLiteral("prefs.json"))};
};

testservice::TestService* ShellWalk::service = nullptr;

} // namespace

TEST_F(ShellWalk, SavedSessionLandsOnTheRolePageAndTheNavigationLeavesTheWorkspace)
{
    const std::string ann = service->state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts& a) { return a.add("ann@example.test", "Ann", "password1", kUser); });
    service->state().with<testservice::WorkspaceState>(
        [&](testservice::WorkspaceState& w) { return w.create(ann, "North"); });
    const auto pair = testservice::openSession(service->state(), ann);
    restartWith({QString::fromStdString(pair.accesstoken()), QString::fromStdString(pair.refreshtoken())});

    // The landing of the user bit, with its navigation filled in.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/app/workspace/list"))) << nav()->currentRoute().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftBar() != nullptr; }, 2000));
    QStringList routes;
    for (NavigationItem* item : leftBar()->items())
        routes << item->route();
    EXPECT_TRUE(routes.contains(QStringLiteral("/app/workspace/list"))) << routes.join(' ').toStdString();

    // Into the workspace as a tap on its row does it.
    auto* list = ControllerRegistry::instance().find<WorkspaceListController>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->workspaces().isEmpty(); }, 5000));
    runSync(list->connectWorkspace(list->workspaces().first().workspace));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/app/ws/warehouses"))) << nav()->currentRoute().toStdString();
    ASSERT_TRUE(WorkspaceSessionService::instance().isConnected());

    // Out again through the navigation's last entry.
    QWidget* leave = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return leftBar() && (leave = leftBar()->leaveWorkspaceEntry()); }, 2000));
    service->recorder().clear();
    QTest::mouseClick(leave, Qt::LeftButton, {}, leave->rect().center());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/app/workspace/list"))) << nav()->currentRoute().toStdString();
    EXPECT_FALSE(WorkspaceSessionService::instance().isConnected());
    EXPECT_TRUE(service->recorder().last("/morlan.WorkspaceService/Disconnect").has_value());
    auto* snackbars = startup.root()->findChild<SnackbarPresenter*>();
    ASSERT_NE(snackbars, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackbars->currentView() != nullptr; }, 2000));
    EXPECT_EQ(snackbars->currentView()->text(), Translator::translate(QStringLiteral("ws_disconnect")));
    ASSERT_NE(leftBar(), nullptr);
    EXPECT_EQ(leftBar()->leaveWorkspaceEntry(), nullptr);
}

TEST_F(ShellWalk, RefusedSavedSessionEndsOnTheSignInPage)
{
    restartWith({QStringLiteral("not-a-token"), QStringLiteral("not-a-token-either")});
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_TRUE(waitForRoute(QStringLiteral("/auth/login"))) << nav()->currentRoute().toStdString();
}
