#pragma once

// "authorizedClient" over the local test service for the directory
// repositories: the signed-in account of ServiceUserFixture, and a
// workspace pair the test can hold or drop. The client is made as the
// registry makes it: a call's scope is the session's (AuthService and
// WorkspaceSessionService), and a workspace is reconnected by connecting
// the workspace that scope names.

#include "service_user_fixture.h"

#include "app/session/session_scope.h"
#include "data/client/refreshing_api_client.h"
#include "domain/state_exception.h"

class AuthorizedClientFixture : public ServiceUserFixture {
protected:
    void SetUp() override {
        ServiceUserFixture::SetUp();
        makeTokenManagers();
        authorized = std::make_shared<RefreshingApiClient>(
            base,
            [this]() -> std::optional<TokenPairModel> {
                return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
            },
            [this](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
            [this]() -> QCoro::Task<void> {
                co_await tokens->clear();
                wsTokens->clear();
            },
            [](bool) -> QCoro::Task<void> { co_return; }, [this]() { return wsTokens->cachedModel(); },
            [this](TokenPairModel pair) -> QCoro::Task<void> {
                wsTokens->save(toDomain(pair));
                co_return;
            },
            &SessionScope::current);
    }

    // Signs in and holds a workspace pair of the same account.
    void connectWorkspace() {
        signIn();
        wsTokens->save(TokenPair{QString::fromStdString(issueAccess(std::chrono::minutes(15))),
                                 QStringLiteral("ws-refresh")});
    }

    std::shared_ptr<RefreshingApiClient> authorized;
};
