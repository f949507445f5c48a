// The landing route after a sign-in and the remembered last route.

#include "app/navigation/navigation_service.h"
#include "domain/account/user.h"
#include "app/session/auth_service.h"
#include "app/session/post_auth_landing.h"
#include "app/session/post_auth_navigator.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "app/system_info_service.h"

#include "account_roles.h"
#include "support/coro.h"
#include "support/stack_navigator.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::runSync;
using morlan::test::StackNavigator;

namespace {

// Checks where a user lands after signing in: first the plain rule that picks a route from two
// role flags and a remembered route, then the navigator that stores such routes per user and
// replaces the navigation stack. The fixture wires process-wide singletons to a temporary
// preferences file and a recording navigator, so its set-up must run before a route is stored or
// opened, and its tear-down has to undo the wiring. Tests sign users in directly, then compare the
// stored route or the whole stack.
class PostAuthNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check, so storage is never opened on a path that does not exist.
        ASSERT_TRUE(dir.isValid());
        runSync(LocalStorage::init({dir.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        NavigationService::setInstance(&nav);
        nav.stack = {QStringLiteral("/")};
        // The role list is known, so landing asks no service.
        SystemInfoService::instance().setAclList(
            {{QStringLiteral("root"), 1}, {QStringLiteral("admin"), 2}, {QStringLiteral("user"), 3}});
    }
    void TearDown() override
    {
        // The service holds the address of a fixture member, which is destroyed right after this;
        // the pointer has to go first.
        NavigationService::setInstance(nullptr);
        AuthService::instance().clearSession();
        // Flush comes before close, and both before the temporary directory is deleted with the
        // fixture.
        runSync(LocalStorage::flush());
        LocalStorage::close();
    }

    // Puts the user straight into the session service without a sign-in call. acl is a mask of
    // role bits, and 0 means no role. The role list is set again here, so a landing after a
    // cleared session still finds the roles known.
    static void signIn(const QString& id, qint64 acl)
    {
        User u;
        u.id = id;
        u.acl = acl;
        AuthService::instance().applyUser(u);
        SystemInfoService::instance().setAclList(
            {{QStringLiteral("root"), 1}, {QStringLiteral("admin"), 2}, {QStringLiteral("user"), 3}});
    }

    QTemporaryDir dir;
    StackNavigator nav;
    // A reference to the singleton: what one test hands to the navigator, such as a restore
    // future, outlives that test.
    PostAuthNavigator& navigator = PostAuthNavigator::instance();
};

} // namespace

TEST(PostAuthLanding, RouteRules)
{
    struct Case {
        bool privileged;
        bool user;
        // nullopt means nothing was remembered; a blank string must lead to the same landing.
        std::optional<QString> remembered;
        QString landing;
    };
    // A remembered route is trimmed and loses its query and fragment, so "
    // /app/issues/mine?tab=open#x " lands on "/app/issues/mine". One the user may not open gives
    // way to the role's default: "/app/admin/tariffs" holds for a privileged user but becomes
    // "/app/workspace/list" for a plain one.
    const Case cases[] = {
        {false, true, std::nullopt, "/app/workspace/list"},
        {true, true, std::nullopt, "/app/workspace/list"}, // the user bit wins over privilege
        {true, false, std::nullopt, "/app/contact/member_list"},
        {false, false, std::nullopt, "/"},
        {false, true, QStringLiteral("  "), "/app/workspace/list"},
        {false, true, QStringLiteral("/app/ws/warehouses"), "/app/workspace/list"},
        {false, true, QStringLiteral("/app/ws"), "/app/workspace/list"},
        {true, false, QStringLiteral("/app/admin/tariffs"), "/app/admin/tariffs"},
        {false, true, QStringLiteral("/app/admin/tariffs"), "/app/workspace/list"},
        {false, true, QStringLiteral(" /app/issues/mine?tab=open#x "), "/app/issues/mine"},
        {false, true, QStringLiteral("/app/notifications/broadcast"), "/app/workspace/list"},
        {false, true, QStringLiteral("/auth/login"), "/app/workspace/list"},
        {false, false, QStringLiteral("/app/tools/vesper-converter"), "/app/tools/vesper-converter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvePostAuthRoute(c.privileged, c.user, c.remembered), c.landing)
            << c.remembered.value_or("none").toStdString() << " privileged " << c.privileged << " user " << c.user;
    }
}

TEST_F(PostAuthNavigatorTest, OnlyAppRoutesOfAKnownUserAreRemembered)
{
    const QString u1 = QStringLiteral("u1");
    runSync(navigator.rememberRoute(QStringLiteral("/app/issues/mine"))); // nobody signed in
    EXPECT_EQ(LocalStorage::getLastAppRoute(u1), std::nullopt);

    signIn(u1, kUser);
    struct Case {
        std::optional<QString> route;
        std::optional<QString> stored; // what is remembered afterwards
    };
    // The rows share one store and run in order. A route that is not remembered leaves the
    // previous value, so "/" still expects "/app/ws/warehouses" from the row before; moving rows
    // changes the expected results.
    const Case cases[] = {
        {QStringLiteral("/app/admin/tariffs"), QStringLiteral("/app/admin/tariffs")}, // filtered when read back
        {QStringLiteral("/app/ws/warehouses"), QStringLiteral("/app/ws/warehouses")},
        {QStringLiteral("/"), QStringLiteral("/app/ws/warehouses")},
        {QStringLiteral("/auth/login"), QStringLiteral("/app/ws/warehouses")},
        {QStringLiteral("/error/404"), QStringLiteral("/app/ws/warehouses")},
        {std::nullopt, QStringLiteral("/app/ws/warehouses")},
        {QStringLiteral("/app/issues/mine?tab=2"), QStringLiteral("/app/issues/mine")},
    };
    for (const Case& c : cases) {
        runSync(navigator.rememberRoute(c.route));
        EXPECT_EQ(LocalStorage::getLastAppRoute(u1), c.stored) << c.route.value_or("none").toStdString();
    }

    // Per user: another user's page is not the first one's.
    signIn(QStringLiteral("u2"), kUser);
    runSync(navigator.rememberRoute(QStringLiteral("/app/notifications")));
    // The last row of the table left this value for u1, and storing a route for u2 must not touch
    // it.
    EXPECT_EQ(LocalStorage::getLastAppRoute(u1), QStringLiteral("/app/issues/mine"));
    EXPECT_EQ(LocalStorage::getLastAppRoute(QStringLiteral("u2")), QStringLiteral("/app/notifications"));
}

TEST_F(PostAuthNavigatorTest, LandingOpensTheRememberedOrTheRoleRoute)
{
    signIn(QStringLiteral("u1"), kRoot);
    // The route comes first and the user id second; both are strings, so swapped arguments would
    // still compile.
    runSync(LocalStorage::setLastAppRoute(QStringLiteral("/app/admin/tariffs"), QStringLiteral("u1")));
    runSync(navigator.openLanding());
    EXPECT_EQ(nav.stack, QStringList{"/app/admin/tariffs"});

    // An explicit route goes first, unchecked; "/" and blanks do not count.
    runSync(navigator.openLanding(QStringLiteral(" /app/admin/issues ")));
    EXPECT_EQ(nav.stack, QStringList{"/app/admin/issues"});
    // "/" counts as no explicit route, so the choice falls back to the one remembered for u1, not
    // to the page opened just before.
    runSync(navigator.openLanding(QStringLiteral("/")));
    EXPECT_EQ(nav.stack, QStringList{"/app/admin/tariffs"});

    // Neither bit: "/" and, already there, nothing happens.
    signIn(QStringLiteral("u3"), 0);
    nav.stack = {QStringLiteral("/")};
    // Earlier landings already replaced the stack; zeroing the counter makes the check below cover
    // this call alone.
    nav.replacements = 0;
    runSync(navigator.openLanding());
    EXPECT_EQ(nav.stack, QStringList{"/"});
    EXPECT_EQ(nav.replacements, 0);
}

// At start-up the window shows while the saved session is restored: the
// home page's landing waits for the restore and chooses from its outcome,
// the sign-in page when the session was refused; a sign-in made by hand
// meanwhile lands at once.
TEST_F(PostAuthNavigatorTest, LandingWaitsForTheSessionRestore)
{
    struct Case {
        const char* name;
        qint64 restoredAcl; // negative: the saved session is refused
        QString landing;
    };
    const Case cases[] = {
        {"restored user", kUser, QStringLiteral("/app/workspace/list")},
        {"refused", -1, QStringLiteral("/auth/login")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored flag stands for the session until it is restored.
        AuthService::instance().clearSession();
        // Signed in by flag only, with no user and no roles applied: the state in which a landing
        // has to wait.
        AuthService::instance().setSignedIn(true);
        nav.stack = {QStringLiteral("/")};
        QPromise<void> restore;
        // Started but not finished, so the future handed over below counts as still running.
        restore.start();
        navigator.setSessionRestore(restore.future());
        // The coroutine runs at once up to its first suspension; the task is kept so that it can
        // be awaited after the restore ends.
        QCoro::Task<void> landing = navigator.openHomeLanding();
        // Gives a landing that failed to wait the chance to show itself before the stack is
        // compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(nav.stack, QStringList{"/"}) << "nothing chosen before the roles are known";

        // The outcome must be in place before the promise finishes, because the landing reads the
        // session once it resumes.
        if (c.restoredAcl >= 0)
            signIn(QStringLiteral("u1"), c.restoredAcl);
        else
            AuthService::instance().clearSession();
        restore.finish();
        runSync(std::move(landing));
        EXPECT_EQ(nav.stack, QStringList{c.landing});
    }

    // Signed in by hand while the restore is still out.
    AuthService::instance().clearSession();
    nav.stack = {QStringLiteral("/auth/login")};
    QPromise<void> restore;
    restore.start();
    navigator.setSessionRestore(restore.future());
    signIn(QStringLiteral("u1"), kUser);
    // The promise is still unfinished here, so a landing that waited for it could not complete.
    runSync(navigator.openLanding());
    EXPECT_EQ(nav.stack, QStringList{"/app/workspace/list"});
    // Finished only after the check, so the singleton is not left with a pending restore.
    restore.finish();
}
