#pragma once

// The local test service with one account ("ann@example.test", "Ann"), the
// client's "baseClient" over it, and the account's token managers.

#include "data/tokens/token_storage_in_memory.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/client/grpc_api_client.h"
#include "data/account/token_pair_mappers.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"

#include "auth_sessions.h"
#include "service_host.h"
#include "jwt_helper.h"
#include "test_service.h"
#include "user_service_state.h"

#include "support/coro.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class ServiceUserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service.start();
        connectBase();
        userId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("ann@example.test", "Ann", "password1", 4); });
    }

    // No test leaves a call out: what it started is answered while the
    // fixture's clients, token managers and service are still there (a
    // reply coming in during the next test would reach them freed).
    // A subclass that tears down calls this once nothing it runs starts new
    // calls (its pollers stopped).
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([this] { return callsOut() == 0; }, morlan::test::kWaitMs))
            << callsOut() << " calls still out as the test ends (" << service.host().openCalls() << " at the service)";
    }

    // The calls the clients made here have sent and not had answered yet
    // (one may be on its way to the service, or its reply on its way back).
    int callsOut() const {
        int n = 0;
        for (const std::weak_ptr<GrpcApiClient> &made : clients) {
            if (const auto client = made.lock())
                n += client->callsOut();
        }
        return n;
    }

    // A new "baseClient" over the running service (after a restart of it).
    void connectBase() {
        base = std::make_shared<GrpcApiClient>(GrpcChannelFactory::create(
            QString::fromStdString(service.address()), QByteArray::fromStdString(service.caPem())));
        clients.push_back(base);
    }

    // Fresh token managers over `storage` (or `otherStorage` when set), as
    // after a restart of the program.
    void makeTokenManagers() {
        tokens = otherStorage ? std::make_shared<AuthTokenManager>(otherStorage)
                              : std::make_shared<AuthTokenManager>(storage);
        wsTokens = std::make_shared<WsTokenManager>(*tokens);
    }

    // A session the service opened for the user, saved as the global pair.
    TokenPair signIn() {
        const TokenPair pair =
            toDomain(TokenPairModel::fromProto(testservice::openSession(service.state(), userId)));
        morlan::test::runSync(tokens->save(pair));
        return pair;
    }

    std::string issueAccess(std::chrono::seconds ttl) {
        return testservice::issueAccessToken(service.state(), userId, ttl);
    }

    testservice::TestService service;
    std::shared_ptr<GrpcApiClient> base;
    std::vector<std::weak_ptr<GrpcApiClient>> clients; // every "baseClient" made
    std::shared_ptr<InMemoryTokenStorage> storage = std::make_shared<InMemoryTokenStorage>();
    std::shared_ptr<TokenStorage> otherStorage;
    std::shared_ptr<AuthTokenManager> tokens;
    std::shared_ptr<WsTokenManager> wsTokens;
    std::string userId;
    std::vector<bool> expiredCalls;
};
