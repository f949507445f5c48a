#include "app/navigation/navigation_service.h"
#include "data/client/api_client.h"
#include "core/errors/grpc_call_error.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/ws_token_manager.h"
#include "shell/locator.h"
#include "domain/account/auth_use_cases.h"
#include "domain/system/check_use_cases.h"
#include "app/session/auth_service.h"
#include "core/messages/app_message_resolver.h"
#include "test_service.h"

#include "support/coro.h"
#include "support/stack_navigator.h"

#include <gtest/gtest.h>

using morlan::test::StackNavigator;

// The registry is process-wide: these tests share one, in this order.
TEST(Locator, RegistersLazilyAndASecondCallChangesNothing)
{
    testservice::TestService service;
    service.start();
    setServiceEndpoint({QString::fromStdString(service.address()), QString::fromStdString(service.caFile())});

    setupLocator();
    ServiceLocator& r = getIt();
    const int registrations = r.registrationCount();
    EXPECT_GT(registrations, 0);
    EXPECT_TRUE(r.isRegistered<AuthUseCases>());
    EXPECT_TRUE(r.isRegistered<ApiClient>(LocatorNames::baseClient));
    EXPECT_TRUE(r.isRegistered<ApiClient>(LocatorNames::authorizedClient));
    EXPECT_EQ(r.createdCount(), 0) << "nothing is built at registration";

    // Building the authorised client builds what it depends on, once.
    auto authorized = r.getShared<ApiClient>(LocatorNames::authorizedClient);
    EXPECT_TRUE(r.isCreated<ApiClient>(LocatorNames::baseClient));
    EXPECT_TRUE(r.isCreated<AuthTokenManager>());
    const int created = r.createdCount();
    auto base = r.getShared<ApiClient>(LocatorNames::baseClient);
    auto* tokens = &r.get<AuthTokenManager>();
    EXPECT_NE(base.get(), authorized.get());

    setupLocator();
    EXPECT_EQ(r.registrationCount(), registrations);
    EXPECT_EQ(r.createdCount(), created);
    EXPECT_EQ(r.getShared<ApiClient>(LocatorNames::authorizedClient), authorized);
    EXPECT_EQ(r.getShared<ApiClient>(LocatorNames::baseClient), base);
    EXPECT_EQ(&r.get<AuthTokenManager>(), tokens);

    // The workspace token manager is a view on the registered global one.
    r.get<WsTokenManager>().save(TokenPair{QStringLiteral("ws-a"), QStringLiteral("ws-r")});
    ASSERT_TRUE(tokens->wsModel().has_value());
    EXPECT_EQ(tokens->wsModel()->accessToken, "ws-a");
    r.get<WsTokenManager>().clear();

    // A call without a token passes through the authorised client to the
    // service that "baseClient" was pointed at.
    morlan::test::runSync(authorized->health());
    EXPECT_TRUE(service.recorder().last("/morlan.CheckService/Health").has_value());
}

// The registry hands the session what it reaches the rest of the program
// through; nothing of it is built before it is used.
TEST(Locator, WiresTheSessionServices)
{
    setupLocator();
    ServiceLocator& r = getIt();

    // A failed call keeps its meaning in messages (HTTP 503, the network key).
    const ResolvedAppMessage m = AppMessageResolver::instance().resolveError(GrpcCallError(14, QStringLiteral("down")));
    EXPECT_EQ(m.key, QStringLiteral("common.network_error"));

    // An expired session opens the sign-in page through the application's
    // navigator (silent: no dialog).
    StackNavigator nav;
    nav.stack = {QStringLiteral("/app/workspace/list")};
    NavigationService::setInstance(&nav);
    User user;
    user.id = QStringLiteral("u1");
    AuthService::instance().applyUser(user);
    morlan::test::runSync(AuthService::instance().handleSessionExpired(true));
    EXPECT_EQ(nav.stack, QStringList{QStringLiteral("/auth/login")});
    NavigationService::setInstance(nullptr);

    // The restore at start-up goes through the registry's sign-in use cases;
    // without a saved pair nobody is signed in.
    morlan::test::runSync(AuthService::instance().bootstrap());
    EXPECT_TRUE(r.isCreated<AuthUseCases>());
    EXPECT_FALSE(AuthService::instance().isSignedIn());
}

TEST(Locator, UnknownRegistrationFailsClearly)
{
    ServiceLocator r;
    EXPECT_THROW(r.get<CheckUseCases>(), ServiceLocator::NotRegistered);
    int built = 0;
    r.registerLazySingleton<int>([&] {
        ++built;
        return std::make_shared<int>(7);
    });
    r.registerLazySingleton<int>([] { return std::make_shared<int>(8); }); // ignored
    EXPECT_EQ(built, 0);
    EXPECT_EQ(r.get<int>(), 7);
    EXPECT_EQ(r.get<int>(), 7);
    EXPECT_EQ(built, 1);
    // A factory that fails leaves the entry unbuilt; the next lookup tries again.
    bool fail = true;
    r.registerLazySingleton<double>([&] {
        if (fail) {
            throw std::runtime_error("not yet");
        }
        return std::make_shared<double>(1.5);
    });
    EXPECT_THROW(r.get<double>(), std::runtime_error);
    fail = false;
    EXPECT_EQ(r.get<double>(), 1.5);
}
