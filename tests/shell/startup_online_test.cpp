#include "shell/locator.h"
#include "app/session/auth_service.h"
#include "app/legal_bundle_cache.h"
#include "test_service.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"

#include "support/coro.h"

#include "shell_run.h"

#include <gtest/gtest.h>

// In an executable of its own: the service client is built once per
// process, for the endpoint known at that moment.
// Against the running test service the current legal bundle is cached and
// the root is shown; nobody is signed in without a saved session.
TEST(Startup, ReachableServiceCachesTheLegalBundle)
{
    testservice::TestService service;
    service.start();
    setServiceEndpoint({QString::fromStdString(service.address()), QString::fromStdString(service.caFile())});
    LegalBundleCache::instance().setBundle(std::nullopt);

    ShellRun shell;
    EXPECT_TRUE(shell.run());
    ShellStartup& startup = shell.startup;
    ASSERT_NE(startup.root(), nullptr);
    EXPECT_FALSE(AuthService::instance().isSignedIn());
    EXPECT_TRUE(service.recorder().last("/morlan.LegalService/GetCurrentBundle").has_value());
    EXPECT_TRUE(LegalBundleCache::instance().hasBundle());
    delete startup.root();
}
