// AuthService: the session-expiry flow, the own sign-out, permission checks.

#include "app/session/auth_service.h"
#include "app/session/workspace_session_service.h"

#include "support/coro.h"
#include "support/stack_navigator.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using morlan::test::pause;
using morlan::test::runSync;

namespace {

// QCoro tasks start running when they are created, so both flows are already under way here and
// awaiting them in turn does not put them in sequence.
QCoro::Task<void> awaitAll(QCoro::Task<void> a, QCoro::Task<void> b) {
    co_await a;
    co_await b;
}

// Drives the process-wide AuthService with a counted dialog and a recorded navigator. The service
// outlives each test, so SetUp clears the session before signing Ann in, and TearDown removes the
// callbacks, which capture this, before the fixture is destroyed.
class AuthServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auth.clearSession();
        auth.setSessionExpiredPresenter([this]() -> QCoro::Task<void> {
            ++dialogs;
            // Keeps the flow suspended, so that a second report can arrive while the first is
            // still running.
            co_await pause(30); // the dialog stays open a moment
        });
        auth.setNavigator([this](const QString &route) { routes.append(route); });
        auth.setEndSessionAction({});
        User u;
        u.id = QStringLiteral("u1");
        // The padding here and in avatarId, and the upper case there, go to the service raw; it
        // has to store Ann and abc.
        u.name = QStringLiteral("  Ann ");
        // Bits 1 and 3 give the mask 2 + 8 = 10. The permission checks rely on bit 2 being absent.
        u.acl = Acl::fromBits({1, 3}).toInt64();
        u.avatarId = QStringLiteral(" ABC ");
        auth.applyUser(u);
        // Has to follow applyUser, because a new sign-in drops the workspace session.
        WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("w1"));
        WorkspaceSessionService::instance().setConnected(QStringLiteral("Stock"));
    }
    void TearDown() override {
        auth.setSessionExpiredPresenter({});
        auth.setNavigator({});
        auth.setEndSessionAction({});
        auth.clearSession();
    }

    void expectSignedOut() {
        EXPECT_FALSE(auth.isSignedIn());
        EXPECT_FALSE(auth.userId().has_value());
        EXPECT_FALSE(auth.userName().has_value());
        EXPECT_FALSE(WorkspaceSessionService::instance().isConnected());
        EXPECT_TRUE(WorkspaceSessionService::instance().workspaceId().isEmpty());
    }

    AuthService &auth = AuthService::instance();
    int dialogs = 0;
    QStringList routes;
};

} // namespace

TEST_F(AuthServiceTest, AppliedUserIsNormalised) {
    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_EQ(auth.userId(), QStringLiteral("u1"));
    EXPECT_EQ(auth.userName(), QStringLiteral("Ann"));
    EXPECT_EQ(auth.avatarId(), QStringLiteral("abc"));
}

// A new sign-in starts without the workspace session of the one before, and
// what a call answers about the user is applied only within the sign-in it
// was made under.
TEST_F(AuthServiceTest, ASignInStartsAfreshAndLateAnswersAreDropped) {
    // Taken before Bob signs in, this number marks answers to calls made under Ann. The updates
    // that carry it return false and leave Bob's name and his missing avatar as they are.
    const quint64 annsSignIn = auth.sessionGeneration();
    ASSERT_TRUE(WorkspaceSessionService::instance().isConnected());
    auth.applyUser(User{.id = QStringLiteral("u2"), .name = QStringLiteral("Bob")});
    EXPECT_FALSE(WorkspaceSessionService::instance().isConnected());
    EXPECT_TRUE(WorkspaceSessionService::instance().workspaceId().isEmpty());

    EXPECT_FALSE(auth.updateCurrentUserName(annsSignIn, QStringLiteral("Ann Lee")));
    EXPECT_FALSE(auth.updateCurrentUserAvatarId(annsSignIn, QStringLiteral("ann-pic")));
    EXPECT_FALSE(auth.updateCurrentUserAvatarBytes(annsSignIn, QByteArray("png")));
    EXPECT_EQ(auth.userName(), QStringLiteral("Bob"));
    EXPECT_FALSE(auth.avatarId().has_value());
    EXPECT_FALSE(auth.hasCurrentUserAvatar());

    // With the current generation the same kind of update is accepted.
    EXPECT_TRUE(auth.updateCurrentUserName(auth.sessionGeneration(), QStringLiteral("Bob B.")));
    EXPECT_EQ(auth.userName(), QStringLiteral("Bob B."));
}

TEST_F(AuthServiceTest, ExpiryReportedTwiceRunsOnce) {
    QSignalSpy ending(&auth, &AuthService::sessionEnding);
    // The second call joins the flow that the first left waiting on the dialog, so both complete
    // with one dialog, one navigation and one sessionEnding.
    runSync(awaitAll(auth.handleSessionExpired(), auth.handleSessionExpired()));

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(routes, QStringList{QStringLiteral("/auth/login")});
    EXPECT_EQ(ending.count(), 1);
    expectSignedOut();

    // A later expiry is a new one.
    runSync(auth.handleSessionExpired());
    // Nobody is signed in at this point, yet the report opens another dialog: a finished flow does
    // not hold back the next.
    EXPECT_EQ(dialogs, 2);
}

// An expiry flow that fails passes its failure to every caller it had and
// leaves the next expiry free to run.
TEST_F(AuthServiceTest, FailedExpiryLeavesTheNextOneFree) {
    bool navigationFails = true;
    auth.setNavigator([&](const QString &route) {
        // Throws on the first call only: exchange returns the old true and stores false, so the
        // later expiry can navigate.
        if (std::exchange(navigationFails, false))
            throw std::runtime_error("navigation failed");
        routes.append(route);
    });
    // Catches each task's failure on its own, so that the first throw does not hide whether the
    // second caller was told too.
    auto failuresOf = [](QCoro::Task<void> a, QCoro::Task<void> b) -> QCoro::Task<int> {
        int failures = 0;
        try {
            co_await a;
        } catch (const std::runtime_error &) {
            ++failures;
        }
        try {
            co_await b;
        } catch (const std::runtime_error &) {
            ++failures;
        }
        co_return failures;
    };
    // Both callers receive the failure of the one shared flow, hence 2 failures but a single
    // dialog.
    EXPECT_EQ(runSync(failuresOf(auth.handleSessionExpired(), auth.handleSessionExpired())), 2);
    EXPECT_EQ(dialogs, 1);

    auth.applyUser(User{.id = QStringLiteral("u1")});
    runSync(auth.handleSessionExpired());
    EXPECT_EQ(dialogs, 2);
    // The failed navigation threw before it was recorded, so this single entry comes from the
    // second expiry.
    EXPECT_EQ(routes, QStringList{QStringLiteral("/auth/login")});
    expectSignedOut();
}

TEST_F(AuthServiceTest, SilentExpiryShowsNoDialog) {
    runSync(auth.handleSessionExpired(true));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(routes, QStringList{QStringLiteral("/auth/login")});
    expectSignedOut();
}

TEST_F(AuthServiceTest, OwnSignOutThatRunsIntoAnExpiredSessionShowsNoDialog) {
    // Ending the session on the service finds it expired; the refresh layer
    // reports the expiry (never silent) on the way out.
    auth.setEndSessionAction([this]() -> QCoro::Task<void> {
        // Reported as not silent while logout() is still running; the sign-out in progress is what
        // keeps back the dialog and the navigation.
        co_await auth.handleSessionExpired(false);
        throw std::runtime_error("Сессия истекла, выполните вход заново");
    });

    // The action throws, yet logout() completes without passing the failure on and still clears
    // the local session.
    runSync(auth.logout());

    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(routes.isEmpty()); // the sign-out's caller navigates
    EXPECT_FALSE(auth.isLogoutInProgress());
    expectSignedOut();

    // Outside a sign-out the dialog is back.
    auth.applyUser(User{.id = QStringLiteral("u1")});
    runSync(auth.handleSessionExpired());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(AuthServiceTest, ExpiryOnTheLoginPageNeitherAsksNorNavigates) {
    morlan::test::StackNavigator nav;
    // The location carries a query, so the login page has to be recognised by its path and not by
    // comparing the whole string.
    nav.stack = {QStringLiteral("/auth/login?email=a%40b.test")};
    NavigationService::setInstance(&nav);
    // A silent and a non-silent report together: the first one decides.
    runSync(awaitAll(auth.handleSessionExpired(false), auth.handleSessionExpired(true)));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(routes.isEmpty());
    expectSignedOut();
    // nav is a local object, so the global pointer must be cleared before it goes out of scope.
    NavigationService::setInstance(nullptr);
}

TEST_F(AuthServiceTest, SignInWithoutBothFieldsAsksForBoth) {
    auth.clearSession();
    // An email of spaces only counts as missing. The answer then names both fields, although a
    // password was given.
    const auto result = runSync(auth.loginUser({{QStringLiteral("email"), QStringLiteral("   ")},
                                                {QStringLiteral("password"), QStringLiteral("x")}}));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->contains(QStringLiteral("email")));
    EXPECT_TRUE(result->contains(QStringLiteral("password")));
    EXPECT_FALSE(auth.isSignedIn());
}

TEST_F(AuthServiceTest, PermissionChecks) {
    EXPECT_TRUE(auth.hasPermissionSync(1));
    EXPECT_FALSE(auth.hasPermissionSync(2));
    EXPECT_TRUE(auth.hasPermissionsAllSync({1, 3}));
    EXPECT_FALSE(auth.hasPermissionsAllSync({1, 2}));
    // An empty list asks for nothing and passes for a signed-in user, in both the all and the any
    // form. Once the session is cleared, the same empty lists fail.
    EXPECT_TRUE(auth.hasPermissionsAllSync({}));
    // Bit 3 alone is enough here, as the user lacks bit 2.
    EXPECT_TRUE(auth.hasPermissionsAnySync({2, 3}));
    EXPECT_FALSE(auth.hasPermissionsAnySync({2}));
    EXPECT_TRUE(auth.hasPermissionsAnySync({}));

    auth.clearSession();
    EXPECT_FALSE(auth.hasPermissionSync(1));
    EXPECT_FALSE(auth.hasPermissionsAllSync({}));
    EXPECT_FALSE(auth.hasPermissionsAnySync({}));
}
