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
#include "jwt_helper.h"
#include "test_service.h"
#include "user_service_state.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

class ServiceUserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service.start();
        connectBase();
        userId = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("ann@example.test", "Ann", "password1", 4); });
    }

    // A new "baseClient" over the running service (after a restart of it).
    void connectBase() {
        base = std::make_shared<GrpcApiClient>(GrpcChannelFactory::create(
            QString::fromStdString(service.address()), QByteArray::fromStdString(service.caPem())));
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
    std::shared_ptr<InMemoryTokenStorage> storage = std::make_shared<InMemoryTokenStorage>();
    std::shared_ptr<TokenStorage> otherStorage;
    std::shared_ptr<AuthTokenManager> tokens;
    std::shared_ptr<WsTokenManager> wsTokens;
    std::string userId;
    std::vector<bool> expiredCalls;
};
