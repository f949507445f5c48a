// RefreshingApiClient around a GrpcApiClient, against the local test
// service: refresh before and after a rejection, single flight, session
// expiry, workspace reconnect, and calls kept inside the scope they were
// made in.

#include "../service_user_fixture.h"
#include "client_test_methods.h"

#include "core/logs/network_debug_log_store.h"
#include "core/errors/api_exception.h"
#include "core/errors/call_scope_ended_exception.h"
#include "core/errors/session_expired_exception.h"
#include "data/client/refreshing_api_client.h"
#include "domain/state_exception.h"

#include "app_error.h"
#include "auth_sessions.h"
#include "auth_state.h"
#include "workspace_state.h"

#include "user.pb.h"

#include "support/wait.h"

#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using morlan::test::kWaitMs;
using morlan::test::runSync;
using testservice::AppError;
using testservice::errorStatus;

namespace {

constexpr const char *kRefresh = "/morlan.AuthService/RefreshToken";
constexpr const char *kWsConnect = "/morlan.WorkspaceService/Connect";
constexpr const char *kSessionLogout = "/morlan.AuthService/Logout";
constexpr const char *kWsLogout = "/morlan.AuthService/LogoutWs";
constexpr const char *kWsUnitIds = "/morlan.WsUnitsService/ListID";

// The refreshing client with a way to run any of its policies over a real
// RPC: the policy comes from the named operation, the call is GetCurrentUser.
class ProbeClient : public RefreshingApiClient {
public:
    using RefreshingApiClient::RefreshingApiClient;

    QCoro::Task<UserModel> currentUserAs(QString policyOperation) {
        return call(policyOperation, &ApiClient::getCurrentUser);
    }

    // The same with a call of a workspace service, which the service refuses
    // once the workspace session the call carries has ended.
    QCoro::Task<QList<int>> wsUnitIdsAs(QString policyOperation) {
        return call(policyOperation, &ApiClient::listWsUnitIDs);
    }
};

grpc::Status rejected401() {
    // HTTP 401 without an application code.
    return errorStatus(grpc::StatusCode::UNAUTHENTICATED, "unauthorized",
                       AppError{.reason = "", .http = 401, .grpc = std::nullopt, .messageEn = "Unauthorized",
                                .messageRu = "", .detail = std::nullopt});
}

grpc::Status withCode(grpc::StatusCode status, const std::string &code, int http) {
    return errorStatus(status, "failed",
                       AppError{.reason = code, .http = http, .grpc = std::nullopt, .messageEn = "Failed " + code,
                                .messageRu = "", .detail = std::nullopt});
}

template <typename T>
QCoro::Task<std::vector<std::exception_ptr>> settleAll(std::vector<QCoro::Task<T>> tasks) {
    std::vector<std::exception_ptr> outcomes;
    for (auto &t : tasks) {
        try {
            co_await t;
            outcomes.push_back(nullptr);
        } catch (...) {
            outcomes.push_back(std::current_exception());
        }
    }
    co_return outcomes;
}

class RefreshingApiClientTest : public ServiceUserFixture {
protected:
    void SetUp() override {
        ServiceUserFixture::SetUp();
        NetworkDebugLogStore::instance().setWriter([this](const QString &entry) { log.append(entry); });
        makeTokenManagers();
        client = std::make_unique<ProbeClient>(
            base,
            [this]() -> std::optional<TokenPairModel> {
                return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
            },
            [this](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
            [this]() -> QCoro::Task<void> {
                co_await tokens->clear();
                wsTokens->clear();
            },
            [this](bool silent) -> QCoro::Task<void> {
                expiredCalls.push_back(silent);
                co_return;
            },
            [this]() { return wsTokens->cachedModel(); },
            [this](TokenPairModel pair) -> QCoro::Task<void> {
                wsTokens->save(toDomain(pair));
                co_return;
            },
            [this] { return scope; });
        workspace = service.state().with<testservice::WorkspaceState>(
            [&](testservice::WorkspaceState &w) { return w.create(userId, "North"); });
        scope.workspaceId = QString::fromStdString(workspace);
    }

    void TearDown() override {
        ServiceUserFixture::TearDown();
        NetworkDebugLogStore::instance().setWriter({});
    }

    int logged(const QString &method) const {
        int n = 0;
        for (const QString &e : log)
            n += e.contains(QStringLiteral("AUTH ") + method + QLatin1Char(' ')) ? 1 : 0;
        return n;
    }

    std::vector<std::string> tokensSentTo(const char *method) {
        std::vector<std::string> out;
        for (const auto &c : service.recorder().callsTo(method))
            out.push_back(c.header("authorization").value_or(""));
        return out;
    }

    // The workspace sessions the client opened to reconnect.
    std::size_t reconnects() { return service.recorder().count(kWsConnect); }

    // The workspace sessions of `workspace` the service holds open.
    int openSessions() {
        return service.state().with<testservice::WorkspaceState>(
            [&](testservice::WorkspaceState &w) { return w.openSessions(workspace); });
    }

    QStringList log;
    std::unique_ptr<ProbeClient> client;
    CallScope scope;       // what the session holds now, as the client reads it
    std::string workspace; // Ann's, the one `scope` is in
};

} // namespace

TEST_F(RefreshingApiClientTest, ConcurrentRejectionsShareOneRefreshAndRepeatOnce) {
    signIn();
    service.faults().failNext(kCurrentUser, rejected401(), 3);
    // The refresh is held until all three rejections have met it running.
    const auto gate = service.faults().holdNext(kRefresh);

    std::vector<QCoro::Task<UserModel>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(client->getCurrentUser(QString()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return gate->held() == 1 && logged(QStringLiteral("REFRESH_TOKEN_WAIT")) == 2; }, kWaitMs));
    gate->open();
    const auto outcomes = runSync(settleAll(std::move(calls)));

    for (const auto &o : outcomes)
        EXPECT_EQ(o, nullptr);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 6u);
    EXPECT_EQ(logged(QStringLiteral("REFRESH_TOKEN_START")), 1);
    EXPECT_EQ(logged(QStringLiteral("REFRESH_TOKEN_WAIT")), 2);
    EXPECT_EQ(logged(QStringLiteral("REFRESH_TOKEN_SUCCESS")), 1);
    // The three repetitions carry the refreshed token.
    const auto sent = tokensSentTo(kCurrentUser);
    const std::string fresh = "Bearer " + tokens->cached()->accessToken.toStdString();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), fresh), 3);
}

TEST_F(RefreshingApiClientTest, TokenAboutToExpireIsRefreshedBeforeTheCall) {
    const TokenPair pair = signIn();
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(3s)), pair.refreshToken}));

    const UserModel user = runSync(client->getCurrentUser(QString()));

    EXPECT_EQ(user.id.toStdString(), userId);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    ASSERT_EQ(service.recorder().count(kCurrentUser), 1u);
    EXPECT_EQ(tokensSentTo(kCurrentUser).front(), "Bearer " + tokens->cached()->accessToken.toStdString());
    EXPECT_NE(tokens->cached()->refreshToken, pair.refreshToken);
}

TEST_F(RefreshingApiClientTest, RejectionAfterARefreshReachesTheCallerWithoutAnother) {
    // Refreshed up front, then rejected.
    const TokenPair pair = signIn();
    runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(3s)), pair.refreshToken}));
    service.faults().failNext(kCurrentUser, rejected401());
    EXPECT_THROW(runSync(client->getCurrentUser(QString())), ApiException);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 1u);

    // Rejected, refreshed, rejected again.
    service.recorder().clear();
    service.faults().failNext(kCurrentUser, rejected401(), 2);
    try {
        runSync(client->getCurrentUser(QString()));
        ADD_FAILURE() << "expected the second rejection";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.httpStatus, 401);
    }
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 2u);
    EXPECT_TRUE(expiredCalls.empty());
}

TEST_F(RefreshingApiClientTest, PlainUnauthenticatedStatusIsRefreshedToo) {
    // A status 16 without the application's detail, as a proxy in front of
    // the service answers an expired token.
    const TokenPair pair = signIn();
    service.faults().failNext(kCurrentUser, grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "jwt expired"));

    EXPECT_EQ(runSync(client->getCurrentUser(QString())).id.toStdString(), userId);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 2u);
    EXPECT_NE(tokens->cached()->accessToken, pair.accessToken);
}

TEST_F(RefreshingApiClientTest, RejectedRefreshEndsTheSessionOnce) {
    struct Case {
        const char *name;
        std::optional<grpc::Status> refreshFailure; // none: the refresh token is missing
        int calls;                                  // made together
    };
    const Case cases[] = {
        {"20000", withCode(grpc::StatusCode::UNAUTHENTICATED, "20000", 401), 2},
        {"20002", withCode(grpc::StatusCode::UNAUTHENTICATED, "20002", 401), 2},
        {"20003", withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), 2},
        {"20004", withCode(grpc::StatusCode::UNAUTHENTICATED, "20004", 401), 2},
        {"401 without code", rejected401(), 2},
        // Nothing to wait for: the session ends before a second call could start.
        {"no refresh token", std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expiredCalls.clear();
        service.recorder().clear();
        const TokenPair pair = signIn();
        runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-10s)),
                                       c.refreshFailure ? pair.refreshToken : QString()}));
        wsTokens->save(TokenPair{QStringLiteral("ws-access"), QStringLiteral("ws-refresh")});
        if (c.refreshFailure)
            service.faults().failNext(kRefresh, *c.refreshFailure);
        service.faults().delayNext(kRefresh, 100ms);

        std::vector<QCoro::Task<UserModel>> calls;
        for (int i = 0; i < c.calls; ++i)
            calls.push_back(client->getCurrentUser(QString()));
        const auto outcomes = runSync(settleAll(std::move(calls)));

        for (const auto &o : outcomes) {
            try {
                std::rethrow_exception(o);
            } catch (const SessionExpiredException &e) {
                EXPECT_EQ(e.message, QStringLiteral("Сессия истекла, выполните вход заново"));
            } catch (...) {
                ADD_FAILURE() << "expected SessionExpiredException";
            }
        }
        EXPECT_EQ(expiredCalls, std::vector<bool>{false});
        EXPECT_FALSE(tokens->cached().has_value());
        EXPECT_FALSE(wsTokens->cached().has_value());
        EXPECT_TRUE(storage->entries.value(TokenStorage::kAccessTokenKey).isEmpty());
        EXPECT_EQ(service.recorder().count(kCurrentUser), 0u);
        EXPECT_EQ(logged(QStringLiteral("SESSION_EXPIRED")), 1);
        log.clear();
        service.faults().clear();
    }
}

// Only an expiry code or HTTP 401 without a code ends the session; any
// other failure of the refresh reaches the caller and both pairs stay.
TEST_F(RefreshingApiClientTest, RefreshFailingOtherwiseKeepsTheSession) {
    struct Case {
        const char *name;
        grpc::Status refreshFailure;
        int httpStatus;
        std::optional<int> code;
    };
    const Case cases[] = {
        {"service unreachable", grpc::Status(grpc::StatusCode::UNAVAILABLE, "connection refused"), 503, std::nullopt},
        // A proxy or gateway in front of the service answering for it.
        {"plain UNAUTHENTICATED", grpc::Status(grpc::StatusCode::UNAUTHENTICATED, "upstream auth failed"), 0,
         std::nullopt},
        {"other code", withCode(grpc::StatusCode::UNAUTHENTICATED, "20001", 401), 401, 20001},
        {"server fault", withCode(grpc::StatusCode::INTERNAL, "50010", 500), 500, 50010},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const TokenPair pair = signIn();
        const TokenPair expired{QString::fromStdString(issueAccess(-10s)), pair.refreshToken};
        runSync(tokens->save(expired));
        wsTokens->save(TokenPair{QStringLiteral("ws-access"), QStringLiteral("ws-refresh")});
        service.faults().failNext(kRefresh, c.refreshFailure);

        try {
            runSync(client->getCurrentUser(QString()));
            ADD_FAILURE() << "expected the refresh's failure";
        } catch (const ApiException &e) {
            EXPECT_EQ(e.httpStatus, c.httpStatus);
            EXPECT_EQ(e.code, c.code);
        }
        EXPECT_EQ(tokens->cached(), expired);
        EXPECT_EQ(storage->entries.value(TokenStorage::kRefreshTokenKey), pair.refreshToken);
        EXPECT_TRUE(wsTokens->cached().has_value());
        EXPECT_TRUE(expiredCalls.empty());
        EXPECT_EQ(logged(QStringLiteral("REFRESH_TOKEN_FAIL")), 1);
        EXPECT_EQ(logged(QStringLiteral("SESSION_EXPIRED")), 0);
        service.faults().clear();
    }
}

TEST_F(RefreshingApiClientTest, LateRejectionUsesThePairAnotherCallAlreadyRefreshed) {
    signIn();
    // The first call is rejected late, after the second one's refresh.
    const auto gate = service.faults().holdNext(kCurrentUser, rejected401());
    auto first = client->getCurrentUser(QString());
    ASSERT_TRUE(service.recorder().waitForCount(1, kCurrentUser));
    service.faults().failNext(kCurrentUser, rejected401());
    auto second = client->getCurrentUser(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("REFRESH_TOKEN_SUCCESS")) == 1; }, kWaitMs));
    gate->open();

    std::vector<QCoro::Task<UserModel>> calls;
    calls.push_back(std::move(first));
    calls.push_back(std::move(second));
    const auto outcomes = runSync(settleAll(std::move(calls)));

    EXPECT_EQ(outcomes[0], nullptr);
    EXPECT_EQ(outcomes[1], nullptr);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(logged(QStringLiteral("REFRESH_TOKEN_SKIP")), 1);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 4u);
}

TEST_F(RefreshingApiClientTest, WorkspaceContextErrorReconnectsWhileAWorkspaceIsHeld) {
    signIn();
    const TokenPair ws = toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), userId)));
    wsTokens->save(ws);
    service.faults().failNext(kCurrentUser, withCode(grpc::StatusCode::FAILED_PRECONDITION, "21024", 409));

    runSync(client->currentUserAs(QStringLiteral("disconnect"))); // a workspace-data operation

    EXPECT_EQ(reconnects(), 1u);
    EXPECT_EQ(service.recorder().count(kRefresh), 0u);
    const auto sent = tokensSentTo(kCurrentUser);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "Bearer " + ws.accessToken.toStdString());
    EXPECT_EQ(sent[1], "Bearer " + wsTokens->cached()->accessToken.toStdString());
    EXPECT_NE(wsTokens->cached()->accessToken, ws.accessToken);
}

TEST_F(RefreshingApiClientTest, WorkspaceContextErrorWithoutWorkspaceRefreshesTheGlobalPair) {
    const TokenPair pair = signIn();
    service.faults().failNext(kCurrentUser, withCode(grpc::StatusCode::FAILED_PRECONDITION, "21028", 409));

    runSync(client->currentUserAs(QStringLiteral("disconnect")));

    EXPECT_EQ(reconnects(), 0u);
    EXPECT_EQ(service.recorder().count(kRefresh), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 2u);
    EXPECT_NE(tokens->cached()->accessToken, pair.accessToken);
}

TEST_F(RefreshingApiClientTest, MissingTokensFailBeforeAnythingIsSent) {
    struct Case {
        const char *operation;
        bool signedIn;
        QString message;
    };
    const Case cases[] = {
        {"getCurrentUser", false, QStringLiteral("Необходима авторизация")},
        {"disconnect", false, QStringLiteral("Необходима авторизация")},
        {"deleteWsUnit", true, QStringLiteral("Требуется подключение к рабочему пространству")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        runSync(tokens->clear());
        if (c.signedIn)
            signIn();
        try {
            runSync(client->currentUserAs(QString::fromLatin1(c.operation)));
            ADD_FAILURE() << "expected StateException";
        } catch (const StateException &e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
    EXPECT_EQ(service.recorder().count(), 0u);
}

TEST_F(RefreshingApiClientTest, WorkspaceOnlyPolicyReconnectsAnExpiredWorkspaceToken) {
    signIn();
    wsTokens->save(TokenPair{QString::fromStdString(issueAccess(-10s)), QStringLiteral("ws-refresh")});

    runSync(client->currentUserAs(QStringLiteral("deleteWsUnit")));

    EXPECT_EQ(reconnects(), 1u);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 1u);
    EXPECT_EQ(service.recorder().count(kRefresh), 0u);
}

// A call refused after the scope it was made in has ended is not sent
// again: no refresh, no reconnect, nothing with another user's token or
// into another workspace; it fails saying which ended.
TEST_F(RefreshingApiClientTest, ARefusalAfterItsScopeEndedIsNotSentAgain) {
    struct Case {
        const char *name;
        const char *operation; // its policy
        bool workspacePair;    // the call carries the workspace pair
        grpc::Status refusal;
        bool signInEnds; // else the workspace session ends
        CallScopeEndedException::Ended said;
    };
    const Case cases[] = {
        {"workspace call, 21024, another workspace connected", "deleteWsUnit", true,
         withCode(grpc::StatusCode::FAILED_PRECONDITION, "21024", 409), false,
         CallScopeEndedException::Ended::workspace},
        {"workspace call, 20003, another workspace connected", "disconnect", true,
         withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), false, CallScopeEndedException::Ended::workspace},
        {"workspace call, 20003, another user signed in", "deleteWsUnit", true,
         withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), true, CallScopeEndedException::Ended::signIn},
        {"global call, 20003, another user signed in", "uploadAvatar", false,
         withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), true, CallScopeEndedException::Ended::signIn},
        // A global call belongs to no workspace: a switch does not stop it.
        {"global call, 20003, another workspace connected", "uploadAvatar", false,
         withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401), false, CallScopeEndedException::Ended{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.recorder().clear();
        signIn();
        if (c.workspacePair)
            wsTokens->save(TokenPair{QString::fromStdString(issueAccess(15min)), QStringLiteral("ws-refresh")});
        else
            wsTokens->clear();
        const auto gate = service.faults().holdNext(kCurrentUser, c.refusal);
        auto call = client->currentUserAs(QString::fromLatin1(c.operation));
        ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
        if (c.signInEnds) {
            ++scope.signIn;
            signIn(); // the next user's pair (the account does not matter here)
        } else {
            ++scope.workspaceSession;
        }
        const std::vector<std::string> held = {"Bearer " + tokens->cached()->accessToken.toStdString()};
        gate->open();

        const bool stops = c.signInEnds || c.workspacePair;
        if (stops) {
            try {
                runSync(std::move(call));
                ADD_FAILURE() << "expected CallScopeEndedException";
            } catch (const CallScopeEndedException &e) {
                EXPECT_EQ(e.ended, c.said);
            }
            EXPECT_EQ(service.recorder().count(kCurrentUser), 1u);
            EXPECT_EQ(service.recorder().count(kRefresh), 0u);
            EXPECT_EQ(reconnects(), 0u);
        } else {
            runSync(std::move(call));
            EXPECT_EQ(service.recorder().count(kCurrentUser), 2u);
        }
        EXPECT_TRUE(expiredCalls.empty());
    }
}

// A refresh still out when its sign-in ends: a renewed pair is not stored
// (the session it renewed is ended at the service), a refusal ends nobody's
// session, and a call of the next sign-in does not share it.
TEST_F(RefreshingApiClientTest, ARefreshAnsweredAfterItsSignInEndedIsNobodys) {
    const std::string bobId = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("bob@example.test", "Bob", "password2", 0); });
    struct Case {
        const char *name;
        std::optional<grpc::Status> refreshRefused;
    };
    const Case cases[] = {{"renewed", std::nullopt},
                          {"refused as expired", withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.recorder().clear();
        service.faults().clear();
        const TokenPair ann = signIn();
        runSync(tokens->save(TokenPair{QString::fromStdString(issueAccess(-10s)), ann.refreshToken}));
        const auto refresh = c.refreshRefused ? service.faults().holdNext(kRefresh, *c.refreshRefused)
                                              : service.faults().holdNext(kRefresh);
        auto annsCall = client->getCurrentUser(QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return refresh->held() == 1; }, kWaitMs));

        // Ann signs out, Bob signs in; his token is refused, and his refresh
        // is his own.
        ++scope.signIn;
        const TokenPair bob = toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), bobId)));
        runSync(tokens->saveSignIn(bob));
        service.faults().failNext(kCurrentUser, withCode(grpc::StatusCode::UNAUTHENTICATED, "20003", 401));
        EXPECT_EQ(runSync(client->getCurrentUser(QString())).id.toStdString(), bobId);
        const TokenPair bobRenewed = *tokens->cached();
        EXPECT_NE(bobRenewed.refreshToken, bob.refreshToken);

        refresh->open();
        try {
            runSync(std::move(annsCall));
            ADD_FAILURE() << "expected CallScopeEndedException";
        } catch (const CallScopeEndedException &e) {
            EXPECT_EQ(e.ended, CallScopeEndedException::Ended::signIn);
        }
        EXPECT_EQ(tokens->cached(), bobRenewed);
        EXPECT_TRUE(expiredCalls.empty());
        EXPECT_EQ(service.recorder().count(kRefresh), 2u);
        // Bob's refused call and its repetition; Ann's call never went out.
        EXPECT_EQ(tokensSentTo(kCurrentUser).size(), 2u);
        EXPECT_EQ(service.recorder().count(kSessionLogout), c.refreshRefused ? 0u : 1u);
    }
}

// A reconnect answered after the workspace was left: the new session is
// ended at the service and never stored, and the call is not repeated.
TEST_F(RefreshingApiClientTest, AReconnectAnsweredAfterItsWorkspaceWasLeftIsEnded) {
    signIn();
    const TokenPair held{QString::fromStdString(issueAccess(15min)), QStringLiteral("ws-refresh")};
    wsTokens->save(held);
    service.faults().failNext(kCurrentUser, withCode(grpc::StatusCode::FAILED_PRECONDITION, "21024", 409));
    const auto connecting = service.faults().holdNext(kWsConnect);
    auto call = client->currentUserAs(QStringLiteral("deleteWsUnit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting->held() == 1; }, kWaitMs));
    ++scope.workspaceSession; // the user leaves
    connecting->open();

    EXPECT_THROW(runSync(std::move(call)), CallScopeEndedException);
    EXPECT_EQ(wsTokens->cached(), held);
    EXPECT_EQ(service.recorder().count(kCurrentUser), 1u);
    ASSERT_EQ(service.recorder().count(kWsLogout), 1u);
    EXPECT_EQ(openSessions(), 0);
}

// Several workspace calls refused at once because their session has ended,
// some of the refusals answered only after the first one's reconnect has
// finished: that one reconnect serves them all. The late ones repeat with
// the session it opened instead of opening one more each, which the service
// would keep open.
TEST_F(RefreshingApiClientTest, RefusalsAnsweredAfterAReconnectRepeatWithItsSession) {
    struct Case {
        const char *name;
        const char *operation; // its policy
    };
    const Case cases[] = {{"workspace pair only", "deleteWsUnit"}, {"workspace pair while held", "listWsUnits"}};
    signIn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TokenPairModel ended = runSync(client->connect(QString(), scope.workspaceId));
        wsTokens->save(toDomain(ended));
        // The session is ended at the service (signed out elsewhere).
        runSync(base->logoutWs(ended.accessToken));
        const int openBefore = openSessions();
        service.recorder().clear();
        const auto early = service.faults().holdNext(kWsUnitIds, 2);
        const auto late = service.faults().holdNext(kWsUnitIds, 3);
        std::vector<QCoro::Task<QList<int>>> calls;
        for (int i = 0; i < 5; ++i)
            calls.push_back(client->wsUnitIdsAs(QString::fromLatin1(c.operation)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return early->held() == 2 && late->held() == 3; }, kWaitMs));
        early->open();
        // Both early refusals reconnected once and repeated: the new pair is
        // held before the late refusals come back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.recorder().count(kWsUnitIds) == 7; }, kWaitMs));
        ASSERT_TRUE(wsTokens->cached());
        const TokenPair reconnected = *wsTokens->cached();
        EXPECT_NE(reconnected.accessToken, ended.accessToken);
        late->open();
        const auto outcomes = runSync(settleAll(std::move(calls)));

        for (const auto &o : outcomes)
            EXPECT_EQ(o, nullptr);
        EXPECT_EQ(reconnects(), 1u);
        EXPECT_EQ(wsTokens->cached(), reconnected);
        const auto sent = tokensSentTo(kWsUnitIds);
        ASSERT_EQ(sent.size(), 10u);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "Bearer " + reconnected.accessToken.toStdString()), 5);
        // The one the reconnect opened, and no other.
        EXPECT_EQ(openSessions(), openBefore + 1);
    }
}

// Which failures of a call start a refresh, and which failures of the
// refresh itself end the session.
TEST(RefreshingApiClientRules, WhichFailuresRefreshAndWhichExpire) {
    struct Case {
        const char *name;
        ApiException e;
        bool refresh;
        bool expires;
    };
    const Case cases[] = {
        {"expiry code", ApiException(401, 20003, 16, QStringLiteral("expired")), true, true},
        {"other code", ApiException(401, 20001, 16, QStringLiteral("wrong password")), false, false},
        {"401 without code", ApiException(401, std::nullopt, 16, QStringLiteral("unauthorized")), true, true},
        {"client's own 401", ApiException::client(401, QStringLiteral("auth.unauthorized"),
                                                   QStringLiteral("Необходима авторизация")),
         false, true},
        {"plain UNAUTHENTICATED", ApiException::client(0, QStringLiteral("common.unknown_error"),
                                                       QStringLiteral("token revoked"), 16),
         true, false},
        {"network", ApiException::client(503, QStringLiteral("common.network_error"), QString(), 14), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RefreshingApiClient::_shouldRefreshApi(c.e), c.refresh) << c.name;
        EXPECT_EQ(RefreshingApiClient::_isRefreshExpiredApi(c.e), c.expires) << c.name;
    }
}
