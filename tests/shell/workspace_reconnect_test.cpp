// The workspace reconnect as the service registry wires it: the refreshing
// client connects the workspace a call was made in again, and a reconnect
// that ends after the user has left stores nothing.

#include "app/session/workspace_session_service.h"
#include "data/client/api_client.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/token_storage_in_memory.h"
#include "data/tokens/ws_token_manager.h"
#include "core/errors/call_scope_ended_exception.h"
#include "domain/workspaces/workspace_use_cases.h"
#include "shell/locator.h"

#include "auth_sessions.h"
#include "auth_state.h"
#include "test_service.h"
#include "user_service_state.h"
#include "workspace_state.h"

#include "support/coro.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

using morlan::test::runSync;

namespace {

int callsOf(testservice::TestService &service, const std::string &method) {
    int n = 0;
    for (const auto &c : service.recorder().calls())
        n += c.method == method ? 1 : 0;
    return n;
}

} // namespace

TEST(WorkspaceReconnect, TheRegistryReconnectsTheHeldWorkspaceAndNotOneTheUserLeft) {
    testservice::TestService service;
    service.start();
    setServiceEndpoint({QString::fromStdString(service.address()), QString::fromStdString(service.caFile())});
    getIt().registerLazySingleton<TokenStorage>([] { return std::make_shared<InMemoryTokenStorage>(); });
    setupLocator();

    const std::string ann = service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { return a.add("ann@example.test", "Ann", "password1", 4); });
    service.state().with<testservice::UserAccounts>(
        [](testservice::UserAccounts &a) { a.add("bob@example.test", "Bob"); a.add("cy@example.test", "Cy"); });
    const QString workspaceId = QString::fromStdString(service.state().with<testservice::WorkspaceState>(
        [&](testservice::WorkspaceState &w) { return w.create(ann, "North"); }));
    const auto pair = testservice::openSession(service.state(), ann);
    runSync(getIt().get<AuthTokenManager>().save(TokenPair{QString::fromStdString(pair.accesstoken()),
                                                           QString::fromStdString(pair.refreshtoken())}));

    auto workspaces = getIt().getShared<WorkspaceUseCases>();
    WsTokenManager &wsTokens = getIt().get<WsTokenManager>();
    const TokenPair first = runSync(workspaces->connect(workspaceId));
    WorkspaceSessionService::instance().setWorkspaceId(workspaceId);

    // The service forgets the session: the call reconnects and repeats.
    service.state().with<testservice::WorkspaceState>([](testservice::WorkspaceState &w) { w.forgetSessions(); });
    EXPECT_EQ(runSync(workspaces->addMemberByEmail(1 << 4, QStringLiteral("bob@example.test"), workspaceId)),
              QStringLiteral("Member added"));
    EXPECT_EQ(callsOf(service, "/morlan.WorkspaceService/Connect"), 2);
    ASSERT_TRUE(wsTokens.cached());
    EXPECT_NE(wsTokens.cached()->accessToken, first.accessToken);

    // Forgotten again; the user leaves while the reconnect runs.
    service.state().with<testservice::WorkspaceState>([](testservice::WorkspaceState &w) { w.forgetSessions(); });
    // The reconnect's answer is held until the user has left.
    const auto gate = service.faults().holdNext("/morlan.WorkspaceService/Connect");
    auto call = workspaces->addMemberByEmail(1 << 4, QStringLiteral("cy@example.test"), workspaceId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    ASSERT_EQ(callsOf(service, "/morlan.WorkspaceService/Connect"), 3);
    wsTokens.clear();
    WorkspaceSessionService::instance().setDisconnected();
    gate->open();
    EXPECT_THROW(runSync(std::move(call)), CallScopeEndedException);
    EXPECT_FALSE(wsTokens.cached()); // nothing stored
    const auto ended = service.state().with<testservice::AuthState>(
        [](testservice::AuthState &a) { return a.endedWorkspaceTokens; });
    EXPECT_EQ(ended.size(), 1u); // the session it opened was ended at once
}
