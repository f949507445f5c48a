// The session service against the test service: restoring the saved session
// at start-up, the session's services, the ways out of a session, and the
// periodic token check.

#include "data/account/repository_fixture.h"

#include "data/tokens/token_storage.h"
#include "data/grpc/api_exception_from_grpc.h"
#include "app/session/session_check_service.h"
#include "app/session/workspace_session_service.h"
#include "app/admin_issues_badge_service.h"
#include "app/notifications_inbox_service.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "app/system_info_service.h"

#include "app_error.h"
#include "avatar_files_state.h"

#include "account_roles.h"
#include "support/coro.h"
#include "support/wait.h"

#include <QCoroTimer>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using morlan::test::pause;
using morlan::test::runSync;
using morlan::test::kWaitMs;
using testservice::UserAccounts;

namespace {

const std::string kValidToken = "/morlan.AuthService/ValidAccessToken";

// The client over the test service as the data tests build it; a fresh
// build() is what a new start of the program finds: the saved pair only in
// the credential store. Expiries go on to the session service.
class SessionRestoreTest : public RepositoryFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        handToAuthService = true;
        RepositoryFixture::SetUp();

        auth.clearSession();
        auth.setRegistry({
            .ensureBuilt = {},
            .authUseCases = [this] { return RepositoryFixture::auth; },
            .infoUseCases = [this] { return info; },
            .userUseCases = [this] { return user; },
            .convertGrpcError = {},
        });
        auth.setEndSessionAction([this]() { return RepositoryFixture::auth->logout(); });
        auth.setSessionExpiredPresenter([this]() -> QCoro::Task<void> {
            events << QStringLiteral("dialog shown");
            co_await pause(20);
            events << QStringLiteral("dialog closed");
        });
        auth.setNavigator([this](const QString& route) { events << route; });
        SessionCheckService::instance().setBackend({
            .readTokens = [this]() -> std::optional<TokenPair> { return tokens->cached(); },
            .validAccessToken = [this](QString token) { return authorized->validAccessToken(token); },
            .convertGrpcError = &apiExceptionFromGrpc,
        });
    }

    void TearDown() override
    {
        SessionCheckService::instance().stop();
        NotificationsInboxService::instance().stop();
        AdminIssuesBadgeService::instance().stop();
        RepositoryFixture::TearDown();
        SessionCheckService::instance().setBackend({});
        auth.setRegistry({});
        auth.setEndSessionAction({});
        auth.setSessionExpiredPresenter({});
        auth.setNavigator({});
        auth.clearSession();
        runSync(LocalStorage::flush());
        LocalStorage::close();
    }

    std::string addAccount(std::int64_t acl, const std::string& email = "ann@example.test")
    {
        return service.state().with<UserAccounts>(
            [&](UserAccounts& a) { return a.add(email, "Ann", "password1", acl); });
    }

    // A pair the service issued, saved as a previous run left it.
    TokenPair savedSession(const std::string& userId)
    {
        const TokenPair pair
            = toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), userId)));
        storage->entries[TokenStorage::kAccessTokenKey] = pair.accessToken;
        storage->entries[TokenStorage::kRefreshTokenKey] = pair.refreshToken;
        build();
        return pair;
    }

    bool storedPairKept(const TokenPair& pair) const
    {
        return storage->entries.value(TokenStorage::kAccessTokenKey) == pair.accessToken
            && storage->entries.value(TokenStorage::kRefreshTokenKey) == pair.refreshToken;
    }

    static bool servicesRunning()
    {
        return SessionCheckService::instance().isRunning() || NotificationsInboxService::instance().isStarted()
            || AdminIssuesBadgeService::instance().isRunning();
    }

    // The session service under test; the fixture's own `auth` (the use
    // cases) is reached as RepositoryFixture::auth.
    AuthService& auth = AuthService::instance();
    QTemporaryDir prefs;
    QStringList events; // dialog and navigation, in order
};

} // namespace

TEST_F(SessionRestoreTest, SavedSessionIsRestoredWithRolesAvatarAndServices)
{
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("avatar");
    const std::string digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex().toStdString();
    const std::string id = addAccount(kRoot | kAdmin | kUser);
    service.state().with<UserAccounts>([&](UserAccounts& a) { a.find(id)->user.set_avatarid(digest); });
    service.state().with<testservice::AvatarFiles>(
        [&](testservice::AvatarFiles& f) { f.byId[digest] = {png.toStdString(), "image/png", "a.png"}; });
    savedSession(id);

    runSync(auth.bootstrap());

    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_EQ(auth.userId(), QString::fromStdString(id));
    EXPECT_EQ(auth.userName(), QStringLiteral("Ann"));
    EXPECT_EQ(auth.avatarBytes(), png);
    EXPECT_TRUE(SystemInfoService::instance().hasAclInfo());
    EXPECT_TRUE(SessionCheckService::instance().isRunning());
    EXPECT_EQ(SessionCheckService::instance().intervalMs(), 600 * 1000);
    EXPECT_TRUE(NotificationsInboxService::instance().isStarted());
    EXPECT_TRUE(AdminIssuesBadgeService::instance().isRunning());
    EXPECT_TRUE(LocalStorage::getLoggedInUser());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SessionRestoreTest, BadgeRunsForPrivilegedUsersOnly)
{
    savedSession(addAccount(kUser));
    runSync(auth.bootstrap());
    ASSERT_TRUE(auth.isSignedIn());
    EXPECT_TRUE(NotificationsInboxService::instance().isStarted());
    EXPECT_FALSE(AdminIssuesBadgeService::instance().isRunning());
    EXPECT_EQ(AdminIssuesBadgeService::instance().count.value(), 0);
}

// A saved pair the service could not be asked about stays for the next
// start; one the service refused is dropped. Either way nobody is signed in.
TEST_F(SessionRestoreTest, WithoutASessionNobodyIsSignedIn)
{
    struct Case {
        const char* name;
        bool serviceDown;
        bool garbagePair;
        bool pairKept;
    };
    const Case cases[] = {
        {"service unreachable", true, false, true},
        {"pair refused", false, true, false},
    };
    const std::string id = addAccount(kRoot | kUser);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!service.isRunning()) {
            service.start();
            connectBase();
        }
        TokenPair pair = savedSession(id);
        if (c.garbagePair) {
            pair = {QStringLiteral("not-a-token"), QStringLiteral("not-a-refresh-token")};
            storage->entries[TokenStorage::kAccessTokenKey] = pair.accessToken;
            storage->entries[TokenStorage::kRefreshTokenKey] = pair.refreshToken;
            build();
        }
        if (c.serviceDown) {
            service.stop();
        }
        runSync(LocalStorage::setLoggedInUser(true)); // as the previous run left it

        runSync(auth.bootstrap());

        EXPECT_FALSE(auth.isSignedIn());
        EXPECT_FALSE(auth.userId().has_value());
        EXPECT_FALSE(SystemInfoService::instance().hasAclInfo());
        EXPECT_FALSE(servicesRunning());
        EXPECT_FALSE(LocalStorage::getLoggedInUser());
        EXPECT_EQ(storedPairKept(pair), c.pairKept);
        EXPECT_TRUE(events.isEmpty());
    }
}

// An expiry stops the services, shows the dialog and opens the sign-in page
// after it is closed; the user's own sign-out stops them too but neither
// shows the dialog nor navigates (its caller does).
TEST_F(SessionRestoreTest, EveryWayOutStopsTheServices)
{
    const std::string id = addAccount(kAdmin | kUser);
    const TokenPair pair = savedSession(id);
    runSync(auth.bootstrap());
    ASSERT_TRUE(auth.isSignedIn());
    ASSERT_TRUE(AdminIssuesBadgeService::instance().isRunning());
    NotificationsInboxService::instance().unreadCount.set(3);

    runSync(auth.handleSessionExpired());
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_FALSE(servicesRunning());
    EXPECT_EQ(NotificationsInboxService::instance().unreadCount.value(), 0);
    EXPECT_FALSE(LocalStorage::getLoggedInUser());
    EXPECT_EQ(events, (QStringList{"dialog shown", "dialog closed", "/auth/login"}));
    EXPECT_TRUE(storedPairKept(pair)); // the refresh layer clears pairs, not the expiry flow

    events.clear();
    runSync(auth.bootstrap());
    ASSERT_TRUE(auth.isSignedIn());
    ASSERT_TRUE(SessionCheckService::instance().isRunning());

    runSync(auth.logout());
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_FALSE(servicesRunning());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(storage->entries.value(TokenStorage::kAccessTokenKey).isEmpty());
    EXPECT_EQ(service.recorder().count("/morlan.AuthService/Logout"), 1u);
}

// The periodic check: it ends the session silently only when the service
// says the sign-in is over, and asks nothing while a workspace is connected
// or when no usable pair is held.
TEST_F(SessionRestoreTest, SessionCheckEndsOnlyARefusedSession)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& id)> arrange;
        bool asks;
        bool ends;
    };
    const Case cases[] = {
        {"valid token", [](const std::string&) {}, true, false},
        {"blocked account",
         [this](const std::string& id) {
             service.state().with<UserAccounts>([&](UserAccounts& a) { a.find(id)->user.set_blocked(true); });
         },
         true, true},
        // The refresh layer renews the token and asks again once; the
        // second refusal reaches the check.
        {"service says 20003 twice",
         [this](const std::string&) {
             testservice::AppError expired;
             expired.reason = "20003";
             expired.http = 401;
             service.faults().failNext(
                 kValidToken, testservice::errorStatus(grpc::StatusCode::UNAUTHENTICATED, "expired", expired), 2);
         },
         true, true},
        {"service unavailable",
         [this](const std::string&) {
             service.faults().failNext(kValidToken, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"), 3);
         },
         true, false},
        {"workspace connected",
         [](const std::string&) {
             WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("w1"));
             WorkspaceSessionService::instance().setConnected(QStringLiteral("Stock"));
         },
         false, false},
        {"no refresh token",
         [this](const std::string&) {
             runSync(tokens->save(TokenPair{tokens->cached()->accessToken, QString()}));
         },
         false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = addAccount(kUser, "user" + std::to_string(++n) + "@example.test");
        savedSession(id);
        runSync(auth.bootstrap());
        ASSERT_TRUE(auth.isSignedIn());
        events.clear();
        c.arrange(id);
        const std::size_t before = service.recorder().count(kValidToken);

        runSync(SessionCheckService::instance().check());

        EXPECT_EQ(service.recorder().count(kValidToken) > before, c.asks);
        EXPECT_EQ(!auth.isSignedIn(), c.ends);
        // A session the service refused ends without the dialog.
        EXPECT_EQ(events, c.ends ? QStringList{"/auth/login"} : QStringList{});
        EXPECT_EQ(SessionCheckService::instance().isRunning(), !c.ends);
        service.faults().clear();
        WorkspaceSessionService::instance().clear();
        auth.clearSession();
    }
}

// A check still out when the user signs out and another signs in: the
// answer (Ann's sign-in is refused: her account was blocked, and her
// sign-out never reached the service) is about the session that is over and
// leaves the new one alone.
TEST_F(SessionRestoreTest, ACheckOutAcrossASignOutAndInLeavesTheNewSession)
{
    const std::string ann = addAccount(kUser);
    addAccount(kUser, "bob@example.test");
    savedSession(ann);
    runSync(auth.bootstrap());
    ASSERT_TRUE(auth.isSignedIn());
    auto gate = service.faults().holdNext(kValidToken);
    QCoro::Task<void> check = SessionCheckService::instance().check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, 30000));

    service.state().with<UserAccounts>([&](UserAccounts& a) { a.find(ann)->user.set_blocked(true); });
    service.faults().failNext("/morlan.AuthService/Logout", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(auth.logout());
    ASSERT_FALSE(auth.isSignedIn());
    const auto refused = runSync(auth.loginUser({{QStringLiteral("email"), QStringLiteral("bob@example.test")},
                                                 {QStringLiteral("password"), QStringLiteral("password1")}}));
    ASSERT_FALSE(refused.has_value());
    ASSERT_TRUE(auth.isSignedIn());
    events.clear();

    gate->open();
    runSync(std::move(check));
    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(SessionCheckService::instance().isRunning());
    EXPECT_FALSE(SessionCheckService::instance().isChecking());
}

// Coming back to the foreground checks at once and starts the period anew;
// a return while a check still runs asks the service only once.
TEST_F(SessionRestoreTest, ReturnToTheForegroundChecksOnce)
{
    savedSession(addAccount(kUser));
    runSync(auth.bootstrap());
    ASSERT_TRUE(auth.isSignedIn());
    SessionCheckService& check = SessionCheckService::instance();
    const int starts = check.timerStarts();
    service.faults().delayNext(kValidToken, std::chrono::milliseconds(200));

    check.onApplicationStateChanged(Qt::ApplicationActive);
    check.onApplicationStateChanged(Qt::ApplicationActive);
    check.onApplicationStateChanged(Qt::ApplicationInactive); // ignored
    EXPECT_TRUE(check.isChecking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !check.isChecking(); }, kWaitMs));

    EXPECT_EQ(service.recorder().count(kValidToken), 1u);
    EXPECT_EQ(check.timerStarts(), starts + 2);
    EXPECT_TRUE(auth.isSignedIn());
}
