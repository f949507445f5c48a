// Workspaces against the local test service: the workspace session
// (connect, calls with the workspace pair, reconnect, disconnect), joining
// by invitation, the errors the service gives, and what reaches the log.

#include "workspace_billing_fixture.h"

#include "../log_capture.h"

#include "app/session/avatar_cache.h"
#include "core/errors/api_exception.h"
#include "core/errors/format_exception.h"
#include "core/utils/without_result.h"
#include "data/account/user_repository_impl.h"
#include "domain/account/user_use_cases.h"
#include "domain/state_exception.h"

#include "app_error.h"

#include "workspaces.pb.h"

#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <functional>

using morlan::test::failureOf;
using morlan::test::runSync;

namespace {

// Full method paths, used both to pick recorded calls and to aim injected faults. callsOf compares
// them exactly, so a misspelt path gives an empty list, and a check that expects no calls would
// then pass without proving anything.
const std::string kConnect = "/morlan.WorkspaceService/Connect";
const std::string kLogoutWs = "/morlan.AuthService/LogoutWs";
const std::string kDisconnect = "/morlan.WorkspaceService/Disconnect";
const std::string kAddMember = "/morlan.WorkspaceService/AddMemberByEmail";

} // namespace

using WorkspaceSession = WorkspaceBillingFixture;

// Follows which token goes out at each stage: the connect itself carries the global token, and the
// add-member call after it carries the pair that the connect returned and stored.
TEST_F(WorkspaceSession, ConnectStoresThePairThatWorkspaceCallsThenCarry) {
    const TokenPair global = signIn();
    const TokenPair ws = runSync(workspaces->connect(workspaceId));

    ASSERT_TRUE(wsTokens->cached());
    EXPECT_EQ(*wsTokens->cached(), ws);
    EXPECT_NE(ws.accessToken, global.accessToken);
    EXPECT_EQ(bearer(callsOf(kConnect).back()), "Bearer " + global.accessToken.toStdString());
    EXPECT_TRUE(callsOf(kLogoutWs).empty()); // nothing held before: nothing to end

    // Carol needs an account before she can be added by e-mail; Ann and Bob already have theirs
    // from the fixture.
    service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { a.add("carol@example.test", "Carol"); });
    EXPECT_EQ(runSync(workspaces->addMemberByEmail(1 << 2, QStringLiteral("carol@example.test"), workspaceId)),
              QStringLiteral("Member added"));
    EXPECT_EQ(bearer(callsOf(kAddMember).back()), "Bearer " + ws.accessToken.toStdString());

    const PaginatedMembers members = runSync(workspaces->listMembers(100, workspaceId));
    // Three members are Ann as the owner, Bob from SetUp and Carol from the call above. The checks
    // below rely on this order, with the owner first and the newest last, and Carol's mask must
    // come back as 1 << 2, which is 4.
    ASSERT_EQ(members.items.size(), 3);
    EXPECT_EQ(members.items[0].email, QStringLiteral("ann@example.test"));
    EXPECT_EQ(members.items[2].acl, 1 << 2);
    EXPECT_FALSE(members.items[2].hasAvatar());
    EXPECT_EQ(members.total, 3);
    EXPECT_EQ(members.totalPages, 1);

    const PaginatedWorkspaceDetails list = runSync(workspaces->listWorkspacesPaginated(1));
    ASSERT_EQ(list.items.size(), 1);
    EXPECT_EQ(list.items[0].workspace.name, QStringLiteral("North warehouse"));
    EXPECT_EQ(list.items[0].ownerEmail, QStringLiteral("ann@example.test"));
    EXPECT_EQ(list.items[0].membersTotal, 3);
    EXPECT_EQ(list.items[0].callerAcl, testservice::kWsOwnerAcl);
    EXPECT_FALSE(list.items[0].plan);
    // The balance is present because SetUp stored 0 cents for this workspace, which reads as
    // "0.00"; no plan was stored, so that one is absent.
    ASSERT_TRUE(list.items[0].balance);
    EXPECT_EQ(list.items[0].balance->amount, QStringLiteral("0.00"));
    // The recorder keeps requests as the base message type, so the cast is right only because the
    // path names this very method. The list from callsOf is a temporary, and the pointer relies on
    // the recorder still holding the message.
    const auto *request =
        static_cast<const morlan::ListWorkspacesRequest *>(callsOf("/morlan.WorkspaceService/ListPaginated")
                                                               .back()
                                                               .request.get());
    // The caller gave only the page number; the limit of 20 and the empty sort key are filled in
    // on the client's side.
    EXPECT_EQ(request->limit(), 20);
    EXPECT_EQ(request->sortby(), "");
}

// The second connect replaces a held pair, so it logs out the old session with that session's own
// token and not with the global one.
TEST_F(WorkspaceSession, ConnectingAgainEndsThePreviousSessionWithItsOwnToken) {
    const TokenPair global = signIn();
    const TokenPair first = runSync(workspaces->connect(workspaceId));
    // The log-out fails: the connect still succeeds with the new pair.
    service.faults().failNext(kLogoutWs, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    const TokenPair second = runSync(workspaces->connect(workspaceId));

    EXPECT_EQ(*wsTokens->cached(), second);
    const auto logouts = callsOf(kLogoutWs);
    // One log-out for two connects: the first found no pair to replace. The failed attempt counts
    // too, because the recorder has the call even though the service answered with an error.
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(bearer(logouts[0]), "Bearer " + first.accessToken.toStdString());

    // A blank previous token is no session: nothing is sent.
    wsTokens->save(TokenPair{QStringLiteral("   "), QStringLiteral("r")});
    runSync(workspaces->connect(workspaceId));
    // The count stays at 1 although a third connect has run, so a token of spaces alone was not
    // sent as a bearer.
    EXPECT_EQ(callsOf(kLogoutWs).size(), 1u);
    (void)global;
}

// Two connects at once: each ends the session its own pair replaces, so no
// session is left open on the service but the one held.
TEST_F(WorkspaceSession, TwoConnectsAtOnceLeaveOnlyTheHeldSessionOpen) {
    signIn();
    // This session gives the overlapping connects below something to replace, so that with theirs
    // there are three sessions in play and two to end.
    const TokenPair before = runSync(workspaces->connect(workspaceId));
    // A QCoro task starts running when it is called, so both connects are under way before the
    // first one is awaited.
    auto a = workspaces->connect(workspaceId);
    auto b = workspaces->connect(workspaceId);
    const TokenPair pa = runSync(std::move(a));
    const TokenPair pb = runSync(std::move(b));
    // Let the revoke of the later connect finish too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return callsOf(kLogoutWs).size() >= 2; }, morlan::test::kWaitMs));

    // The test does not assume which connect stores its pair last; it reads the held token and
    // judges the three issued ones against it.
    const std::string held = wsTokens->cached()->accessToken.toStdString();
    std::vector<std::string> issued = {before.accessToken.toStdString(), pa.accessToken.toStdString(),
                                       pb.accessToken.toStdString()};
    const std::vector<std::string> ended = endedWsTokens();
    for (const std::string &token : issued) {
        const bool isEnded = std::find(ended.begin(), ended.end(), token) != ended.end();
        // Works in both directions: with three tokens issued, the two replaced ones must be in the
        // ended list and the held one must not.
        EXPECT_EQ(isEnded, token != held) << "a replaced session was left open, or the held one was ended";
    }
}

// Three calls fail on the same lost session and must share one reconnect, then each is repeated
// with the new token. The held connect makes the overlap certain instead of leaving it to timing.
TEST_F(WorkspaceSession, AWorkspaceContextErrorReconnectsOnceForThreeCalls) {
    signIn();
    const TokenPair old = runSync(workspaces->connect(workspaceId));
    // Set before the calls start, since a reconnect goes to the workspace a call was made in. The
    // session service is a singleton that outlives the test, and the fixture's TearDown clears it.
    WorkspaceSessionService::instance().setWorkspaceId(workspaceId);
    service.state().with<testservice::UserAccounts>([](testservice::UserAccounts &a) {
        a.add("c1@example.test", "C1");
        a.add("c2@example.test", "C2");
        a.add("c3@example.test", "C3");
    });
    // The service forgets its workspace sessions; the reconnect is held
    // until every failed call has found it running (each joins it as its
    // failure is logged).
    service.state().with<testservice::WorkspaceState>([](testservice::WorkspaceState &w) { w.forgetSessions(); });
    // The hold must be in place before the calls are made. Otherwise the reconnect could finish
    // early, and a call failing later might start a second one or go out with the new token at
    // once.
    const auto gate = service.faults().holdNext(kConnect);
    LogCapture log;
    // Counts logged replies to the add-member call. The capture starts after the first connect,
    // and nothing has been repeated while the gate is shut, so a count of 3 means that all three
    // first attempts were answered.
    const auto rejected = [&] {
        const QStringList responses = log.ofKind(QStringLiteral("RES"));
        return std::count_if(responses.begin(), responses.end(), [](const QString &e) {
            return e.contains(QLatin1String("WorkspaceService.AddMemberByEmail"));
        });
    };

    auto t1 = workspaces->addMemberByEmail(1 << 4, QStringLiteral("c1@example.test"), workspaceId);
    auto t2 = workspaces->addMemberByEmail(1 << 4, QStringLiteral("c2@example.test"), workspaceId);
    auto t3 = workspaces->addMemberByEmail(1 << 4, QStringLiteral("c3@example.test"), workspaceId);
    // Both conditions are needed: three replies show that no call is still on its way, and one
    // held connect shows that the reconnect has reached the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rejected() == 3 && gate->held() == 1; }, morlan::test::kWaitMs))
        << rejected();
    gate->open();
    EXPECT_EQ(runSync(std::move(t1)), QStringLiteral("Member added"));
    EXPECT_EQ(runSync(std::move(t2)), QStringLiteral("Member added"));
    EXPECT_EQ(runSync(std::move(t3)), QStringLiteral("Member added"));

    EXPECT_EQ(callsOf(kConnect).size(), 2u); // the first connect and one reconnect
    const std::string fresh = wsTokens->cached()->accessToken.toStdString();
    EXPECT_NE(fresh, old.accessToken.toStdString());
    const auto adds = callsOf(kAddMember);
    // Six adds are three refused attempts at indexes 0 to 2 and three repeats at 3 to 5. The loop
    // checks only the repeats, which must carry the token from the reconnect.
    ASSERT_EQ(adds.size(), 6u);
    for (size_t i = 3; i < adds.size(); ++i)
        EXPECT_EQ(bearer(adds[i]), "Bearer " + fresh);
}

// The local pair is dropped whatever the service answers, while the caller still gets the error.
// The test then follows what later disconnects send once no workspace pair is held.
TEST_F(WorkspaceSession, DisconnectDropsThePairEvenWhenTheServiceRefuses) {
    const TokenPair global = signIn();
    const TokenPair ws = runSync(workspaces->connect(workspaceId));

    service.faults().failNext(kDisconnect, testservice::appErrorStatus(grpc::StatusCode::UNAVAILABLE, 503, "10001",
                                                                      "Try later", "Попробуйте позже"));
    const ApiException refused = failureOf<ApiException>(workspaces->disconnect());
    // The exception's code is the application code "10001" from the error detail, not the HTTP
    // status 503 given beside it.
    EXPECT_EQ(refused.code, 10001);
    EXPECT_FALSE(wsTokens->cached()); // no later call may carry the old pair
    EXPECT_EQ(bearer(callsOf(kDisconnect).back()), "Bearer " + ws.accessToken.toStdString());
    // The session the service kept is ended by its own log-out.
    const std::vector<std::string> ended = endedWsTokens();
    EXPECT_NE(std::find(ended.begin(), ended.end(), ws.accessToken.toStdString()), ended.end());

    // The next disconnect has no workspace pair: the global token goes out.
    EXPECT_EQ(runSync(workspaces->disconnect()), QStringLiteral("No workspace session"));
    EXPECT_EQ(bearer(callsOf(kDisconnect).back()), "Bearer " + global.accessToken.toStdString());

    // A disconnect the service accepts ends the session there too.
    const TokenPair next = runSync(workspaces->connect(workspaceId));
    EXPECT_EQ(runSync(workspaces->disconnect()), QStringLiteral("Disconnected"));
    EXPECT_FALSE(wsTokens->cached());
    // Looking the token up with at() throws when the session is unknown, so this shows that the
    // service still has it on record and has marked it ended, not merely forgotten it.
    EXPECT_TRUE(service.state().with<testservice::WorkspaceState>([&](testservice::WorkspaceState &w) {
        return w.sessionsByAccessToken.at(next.accessToken.toStdString()).ended;
    }));
}

// An invitation for one use goes through its whole life: Ann creates it, Dave joins with it, Eve
// is refused, and the journal shows Dave's connect.
TEST_F(WorkspaceSession, JoinByInvitationUsesItUp) {
    signIn();
    // The mask 1 << 4 is what the joining user will get; no expiry is given, and the limit is one
    // use.
    EXPECT_EQ(runSync(workspaces->createInvite(1 << 4, std::nullopt, 1, workspaceId)),
              QStringLiteral("Invitation created"));
    const auto *request = static_cast<const morlan::CreateInviteRequest *>(
        callsOf("/morlan.WorkspaceService/CreateInvite").back().request.get());
    EXPECT_TRUE(request->has_maxuses());
    // An expiry that was not given must be absent from the request, not sent as an empty value.
    EXPECT_FALSE(request->has_expiresat());

    const PaginatedInvites invites = runSync(workspaces->listInvites(std::nullopt, workspaceId));
    ASSERT_EQ(invites.items.size(), 1);
    const QString token = invites.items[0].token;
    EXPECT_FALSE(token.isEmpty());
    EXPECT_EQ(invites.items[0].maxUses, 1);
    EXPECT_FALSE(invites.items[0].usedCount); // 0 is not carried
    const auto *listed = static_cast<const morlan::ListInvitesRequest *>(
        callsOf("/morlan.WorkspaceService/ListInvites").back().request.get());
    // The caller left the paging out, so page 1 and a limit of 100 are the client's defaults for
    // invitations.
    EXPECT_EQ(listed->page(), 1);
    EXPECT_EQ(listed->limit(), 100);

    const std::string daveId = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("dave@example.test", "Dave"); });
    // Replaces the stored global pair, so the connect below is made as Dave. Ann never connected
    // in this test, so there is no workspace pair for it to replace.
    signInAs(daveId);
    const TokenPair ws = runSync(workspaces->connectByInvite(token));
    EXPECT_EQ(*wsTokens->cached(), ws);
    const PaginatedMembers members = runSync(workspaces->listMembers(100, workspaceId));
    EXPECT_EQ(members.items.back().email, QStringLiteral("dave@example.test"));
    // The new member is last in the list and has exactly the mask written into the invitation, 1
    // << 4, which is 16.
    EXPECT_EQ(members.items.back().acl, 1 << 4);

    // Used up: the next user is refused with the service's error detail.
    const std::string eveId = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("eve@example.test", "Eve"); });
    signInAs(eveId);
    const ApiException refused = failureOf<ApiException>(workspaces->connectByInvite(token));
    // The application code 21010 and the HTTP status 404 are carried separately, so callers can
    // branch on the precise code.
    EXPECT_EQ(refused.code, 21010);
    EXPECT_EQ(refused.httpStatus, 404);

    signIn();
    const QList<WorkspaceAuditEvent> journal = runSync(workspaces->listActivityJournal(workspaceId));
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal.front().action, QStringLiteral("connect")); // newest first
    // Eve's attempt came later but was refused, so the newest entry is still Dave's connect.
    EXPECT_EQ(journal.front().userEmail, QStringLiteral("dave@example.test"));
    EXPECT_FALSE(journal.front().reason); // an empty reason is none
}

// Separates errors raised on the client, where the recorder must stay empty, from errors that the
// service returns with a code and an HTTP status. Calls that fail early must do so before anything
// is sent, so the recorder checks come before the first real call.
TEST_F(WorkspaceSession, FailuresBeforeAndFromTheService) {
    // No global pair: nothing is sent, disconnect included.
    EXPECT_EQ(failureText<StateException>(workspaces->listWorkspacesPaginated(1)),
              QStringLiteral("Необходима авторизация"));
    EXPECT_EQ(failureText<StateException>(workspaces->disconnect()), QStringLiteral("Необходима авторизация"));
    EXPECT_TRUE(service.recorder().calls().empty());

    // From here a global pair is held, so the failures that follow have other causes. Their texts
    // are not compared, because failureText already demands the exact kind of exception.
    signIn();
    // The workspace token is required and none is held.
    failureText<StateException>(workspaces->addMemberByEmail(1, QStringLiteral("x@example.test"), workspaceId));
    // A malformed expiry fails before the call.
    failureText<FormatException>(workspaces->createInvite(1, QStringLiteral("next tuesday"), std::nullopt, workspaceId));
    // Still empty: neither the missing workspace pair nor the unreadable date led to a request,
    // and signing in through the fixture is not recorded either.
    EXPECT_TRUE(service.recorder().calls().empty());

    const ApiException missing = failureOf<ApiException>(workspaces->connect(QStringLiteral("no-such-workspace")));
    EXPECT_EQ(missing.code, 21001);
    EXPECT_EQ(missing.httpStatus, 404);
    EXPECT_FALSE(wsTokens->cached()); // a failed connect changes nothing

    // No workspace pair is held here, yet the update still reaches the service, which refuses Bob
    // for his rights; adding a member without a pair failed on the client instead.
    signInAs(bobId); // a plain member may not manage
    const ApiException denied =
        failureOf<ApiException>(workspaces->updateWorkspace(QString(), QStringLiteral("Renamed"), workspaceId));
    EXPECT_EQ(denied.code, 21003);
    EXPECT_EQ(denied.httpStatus, 403);
}

// Wires the session service to the real use cases, has it work out the member's mask, and then
// makes the remote disconnect fail. The local state must be cleared all the same.
TEST_F(WorkspaceSession, MemberMaskIsFoundAndDisconnectAlwaysEndsLocally) {
    signIn();
    auto users = std::make_shared<UserUseCases>(std::make_shared<UserRepositoryImpl>(
        authorized, tokens, std::make_shared<AvatarCache>(QDir::tempPath() + QStringLiteral("/morlan-i14-avatars"))));
    QStringList routes;
    WorkspaceSessionService &session = WorkspaceSessionService::instance();
    // With getAclWsInfo left empty, the mask has to be found through the other callbacks, by
    // looking for the current user among the workspace's members. These lambdas are coroutines
    // whose captures live in the lambda object and not in the coroutine, so the backend must stay
    // set while their tasks run.
    session.setBackend({
        .getAclWsInfo = {},
        .currentUserId = [users]() -> QCoro::Task<QString> {
            const User me = co_await users->getCurrentUser();
            co_return me.id;
        },
        .listMembers = [this](QString id, int page, int limit) -> QCoro::Task<WorkspaceSessionService::MemberPage> {
            // The order of arguments changes here: the callback gets id, page, limit, while the
            // use case takes limit, id, page. Both numbers are integers, so a swap would compile
            // and ask for the wrong page.
            const PaginatedMembers members = co_await workspaces->listMembers(limit, id, page);
            WorkspaceSessionService::MemberPage reply;
            // Passes the page count on, so that the caller can tell when there are no more members
            // to look through.
            reply.totalPages = members.totalPages;
            for (const WorkspaceMember &m : members.items)
                reply.items.append({m.userId, m.acl});
            co_return reply;
        },
        .disconnect = [this]() -> QCoro::Task<void> { co_await workspaces->disconnect(); },
        .afterDisconnect = [&routes] { routes << QStringLiteral("/app/workspace/list"); },
    });

    runSync(workspaces->connect(workspaceId));
    // The mask is loaded after the connect and before the session is marked connected, so
    // permission checks have their data once the session shows as connected.
    runSync(session.loadAclWsInfo(workspaceId));
    session.setConnected(QStringLiteral("North warehouse"));
    EXPECT_EQ(session.workspaceId(), workspaceId);
    ASSERT_TRUE(session.memberAcl());
    EXPECT_TRUE(session.hasWsPermissionsAnySync({3}));

    // Kept so that the disconnect can be shown to raise the version.
    const int version = session.sessionVersion();
    service.faults().failNext(kDisconnect, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // Returns normally even though the service call fails: the session service keeps the error to
    // itself, unlike the use case, which passes it to its caller.
    runSync(session.disconnect());
    EXPECT_FALSE(session.isConnected());
    EXPECT_TRUE(session.workspaceId().isEmpty());
    EXPECT_FALSE(session.memberAcl());
    EXPECT_GT(session.sessionVersion(), version);
    EXPECT_FALSE(wsTokens->cached());
    // A list of exactly one route also shows that the callback ran once, not twice, despite the
    // failure.
    EXPECT_EQ(routes, QStringList{QStringLiteral("/app/workspace/list")});
    // The callbacks refer to this fixture and to the local list of routes, so the singleton must
    // let go of them before both are destroyed.
    session.setBackend({});
}

// Invitation and payment confirmation tokens are secrets of their holders:
// neither reaches the network log in the clear, in requests or replies.
TEST_F(WorkspaceSession, InvitationAndConfirmationTokensStayOutOfTheLog) {
    // Capture starts before the sign-in, so the calls made by this test are covered from the first
    // one on.
    LogCapture log;
    signIn();
    runSync(workspaces->createInvite(1 << 4, std::nullopt, std::nullopt, workspaceId));
    const QString invite = runSync(workspaces->listInvites(std::nullopt, workspaceId)).items[0].token;
    // Bob is already a member, and the invitation has no use limit, so his connect with the real
    // token is accepted.
    signInAs(bobId);
    runSync(workspaces->connectByInvite(invite));
    // A token the service does not know covers the refused path, where the request and its error
    // reply are logged as well.
    failureOf<ApiException>(workspaces->connectByInvite(QStringLiteral("planted-invite-token-value")));
    const YooKassaPaymentSession payment = runSync(
        billing->createYooKassaPayment(QStringLiteral("10.00"), std::nullopt, std::nullopt,
                                       QStringLiteral("individual"), workspaceId));

    ASSERT_FALSE(log.entries.isEmpty());
    const QString all = log.all();
    EXPECT_FALSE(all.contains(invite));
    EXPECT_FALSE(all.contains(QStringLiteral("planted-invite-token-value")));
    EXPECT_FALSE(payment.confirmationToken.isEmpty());
    EXPECT_FALSE(all.contains(payment.confirmationToken));
    // Shows that the call itself was logged. Without this, the token checks above would also pass
    // if the log had simply missed it.
    EXPECT_TRUE(all.contains(QStringLiteral("WorkspaceService.ConnectByInvite")));
}

// The service refuses a workspace session that has ended, whichever way it
// ended (a restart of the service forgets it), on every workspace-scoped
// call with code 21024, as the real service does: no call with its token
// reaches the workspace's data, nor the account's own.
TEST_F(WorkspaceSession, AnEndedWorkspaceSessionIsRefusedOnEveryWorkspaceCall) {
    // The calls go through the base client with the token passed by hand, so no reconnect can swap
    // in a new pair and hide the refusal. Dropping the results gives them one type, which lets a
    // single table hold them.
    const std::function<QCoro::Task<void>(QString token)> calls[] = {
        [this](QString t) { return withoutResult(base->listProducts(t, 20, std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt)); },
        [this](QString t) { return withoutResult(base->listWsUnits(t, 20, 1, std::nullopt, std::nullopt, std::nullopt)); },
        [this](QString t) { return withoutResult(base->listWsOrgs(t, 20, 1, std::nullopt, std::nullopt, std::nullopt)); },
        [this](QString t) { return withoutResult(base->copyGlobalOrg(t, QStringLiteral("7700000001"))); },
        [this](QString t) { return withoutResult(base->listTopLevelStocks(t)); },
        [this](QString t) {
            return withoutResult(base->listDocumentsByEntity(t, QStringLiteral("s-1"), QStringLiteral("stock")));
        },
    };
    // Two of these end the session of the given token, while the last ignores the token and makes
    // the service forget its sessions altogether.
    const struct {
        const char *name;
        std::function<void(const QString &token)> end;
    } ends[] = {
        {"LogoutWs", [this](const QString &t) { runSync(base->logoutWs(t)); }},
        {"Disconnect", [this](const QString &t) { runSync(base->disconnect(t)); }},
        {"the service restarted",
         [this](const QString &) {
             service.state().with<testservice::WorkspaceState>([](testservice::WorkspaceState &w) { w.forgetSessions(); });
         }},
    };
    signIn();
    for (const auto &e : ends) {
        SCOPED_TRACE(e.name);
        // Every way of ending starts from a new session. The ends go through the base client and
        // leave the old pair stored, so this connect may try to log out a session that is already
        // over, which does not stop it.
        const QString token = runSync(workspaces->connect(workspaceId)).accessToken;
        int n = 0;
        for (const auto &call : calls) {
            SCOPED_TRACE(++n);
            // Refusals other than the session's (a missing org, no rights) say
            // the session held.
            try {
                runSync(call(token));
            } catch (const ApiException &e) {
                // The same calls are tried while the session is live, because a service that
                // answered 21024 to everything would otherwise pass the second loop.
                EXPECT_NE(e.code, 21024);
            }
        }
        e.end(token);
        // Counting starts again, so a number in a failure trace means the same call in both loops.
        n = 0;
        for (const auto &call : calls) {
            SCOPED_TRACE(++n);
            EXPECT_EQ(failureOf<ApiException>(call(token)).code, 21024);
        }
    }
}
