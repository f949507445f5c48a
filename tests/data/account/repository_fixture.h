/*
 * Puts together the client's layers over the test service, so that the account tests can go
 * through the use cases and look at the stored pair, the requests and the reported expiries.
 * Sign-in, roles and health use the plain client, while the user's calls go through the refreshing
 * one. Both that client and the sign-in repository report an expired session to the same method.
 * Calling build() again replaces these objects but keeps the store, which is how a test plays a
 * restart.
 */
#pragma once

// The client as the service registry builds it, over the local test service:
// "baseClient", "authorizedClient", the token managers, the repositories
// and their use cases.

#include "../service_user_fixture.h"

#include "data/client/refreshing_api_client.h"
#include "data/account/auth_repository_impl.h"
#include "data/system/check_repository_impl.h"
#include "data/system/info_repository_impl.h"
#include "data/account/user_repository_impl.h"
#include "domain/account/auth_use_cases.h"
#include "domain/system/check_use_cases.h"
#include "domain/system/info_use_cases.h"
#include "domain/account/user_use_cases.h"
#include "app/session/auth_service.h"
#include "app/session/avatar_cache.h"
#include "app/session/session_scope.h"

#include "user.pb.h"

#include <QTemporaryDir>

using namespace std::chrono_literals;

class RepositoryFixture : public ServiceUserFixture {
protected:
    // The base goes first, since build() needs the plain client from it.
    void SetUp() override {
        ServiceUserFixture::SetUp();
        build();
    }

    // Everything above "baseClient", fresh: as after a restart of the program
    // with `storage` as the credential store.
    void build() {
        // Has to come first: the sign-in and user repositories below take the account's token
        // manager as it is at this moment. A test that changes the store must therefore call
        // build() again.
        makeTokenManagers();
        auto onExpired = [this](bool silent) { return sessionExpired(silent); };
        // The callbacks reach the managers through the fixture and look them up when called. The
        // account pair and the workspace pair each have their own way to be read and saved, but a
        // refused refresh clears both together.
        authorized = std::make_shared<RefreshingApiClient>(
            base,
            [this]() -> std::optional<TokenPairModel> {
                return tokens->cached() ? std::optional(toModel(*tokens->cached())) : std::nullopt;
            },
            [this](TokenPairModel pair) { return tokens->save(toDomain(pair)); },
            [this]() { return clearBoth(); }, onExpired, [this]() { return wsTokens->cachedModel(); },
            [this](TokenPairModel pair) -> QCoro::Task<void> {
                // Saving the workspace pair needs no waiting; the coroutine is there because the
                // client expects a task.
                wsTokens->save(toDomain(pair));
                co_return;
            },
            &SessionScope::current);
        avatars = std::make_shared<AvatarCache>(avatarDir.path());
        auth = std::make_shared<AuthUseCases>(std::make_shared<AuthRepositoryImpl>(base, tokens, onExpired));
        info = std::make_shared<InfoUseCases>(std::make_shared<InfoRepositoryImpl>(base));
        check = std::make_shared<CheckUseCases>(std::make_shared<CheckRepositoryImpl>(base));
        user = std::make_shared<UserUseCases>(std::make_shared<UserRepositoryImpl>(authorized, tokens, avatars));
    }

    // The workspace pair goes with the account's, because it must not outlive the sign-in it was
    // obtained under.
    QCoro::Task<void> clearBoth() {
        co_await tokens->clear();
        wsTokens->clear();
    }

    QCoro::Task<void> sessionExpired(bool silent) {
        // Noted before anything is passed on, so a test sees the report even if the session
        // service then decides to show nothing.
        expiredCalls.push_back(silent);
        if (handToAuthService)
            co_await AuthService::instance().handleSessionExpired(silent);
    }

    // Reads the store directly and not the manager's cached pair, so a test can tell the two
    // apart. It is empty when nothing is saved.
    QString storedAccessToken() const { return storage->entries.value(TokenStorage::kAccessTokenKey); }

    // A directory of its own for the avatar cache, removed together with the fixture.
    QTemporaryDir avatarDir;
    std::shared_ptr<RefreshingApiClient> authorized;
    std::shared_ptr<AvatarCache> avatars;
    std::shared_ptr<AuthUseCases> auth;
    std::shared_ptr<InfoUseCases> info;
    std::shared_ptr<CheckUseCases> check;
    std::shared_ptr<UserUseCases> user;
    bool handToAuthService = false; // the expiry goes on to the session service
};
