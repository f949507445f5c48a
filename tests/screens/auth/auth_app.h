/*
 * Starts the test service, fills it with accounts and then runs the program's own startup against
 * it, all in one constructor. The order matters: the endpoint, assets, token storage and
 * preferences must be in place before startup runs. Tests then move between pages through the
 * static helpers and read the codes the service mailed from its shared state.
 */
#pragma once

// The program started against the local test service, once per process:
// preferences in a temporary folder, secrets and tokens in memory, the
// assets of the source tree. Accounts: the demo user (every role), an
// ordinary user and one whose e-mail is not verified yet.

#include "app/navigation/navigation_service.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/config/app_assets.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "data/tokens/token_storage.h"
#include "data/tokens/token_storage_in_memory.h"
#include "shell/locator.h"
#include "shell/my_app.h"
#include "shell/shell_startup.h"
#include "ui/navigation/navigator.h"

#include "auth_state.h"
#include "test_service.h"
#include "user_service_state.h"

#include "support/coro.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace authtest {

inline const QString demoEmail = QStringLiteral("demo@morlan.test");
inline const QString demoPassword = QStringLiteral("demo-pass-1");
inline const QString plainEmail = QStringLiteral("plain@morlan.test");
inline const QString plainPassword = QStringLiteral("plain-pass-1");
inline const QString newEmail = QStringLiteral("new+user@morlan.test");
inline const QString newPassword = QStringLiteral("new-pass-12");

// Members are built in the order declared and destroyed in reverse, so startup goes first, while
// the storages, the temporary folder and the service still exist.
struct App {
    testservice::TestService service;
    QTemporaryDir home;
    // Both stores are also held here, so a test can look into the same objects the program uses.
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<InMemoryTokenStorage> tokens = std::make_shared<InMemoryTokenStorage>();
    int argc = 1;
    // The name has 13 characters and the array one more for the closing zero. These three members
    // must stay above startup, which is built from them.
    char arg0[14] = "morlan_client";
    char* argv[2] = {arg0, nullptr};
    ShellStartup startup{argc, argv};

    App()
    {
        // The service is started before its address and certificate file are read further down.
        service.start();
        service.state().with<testservice::UserAccounts>([](testservice::UserAccounts& a) {
            // Bits 1 to 3: "root", "admin" and "user" by their fallbacks.
            a.add(demoEmail.toStdString(), "Demo", demoPassword.toStdString(), 0b1110);
            a.add(plainEmail.toStdString(), "Plain", plainPassword.toStdString(), 0b1000);
            // add() returns the key of the new record in byId, which is needed to mark this
            // account's e-mail as unverified.
            const std::string id = a.add(newEmail.toStdString(), "New", newPassword.toStdString(), 0b1000);
            a.byId[id].user.set_vemail(false);
            return 0;
        });
        setServiceEndpoint({QString::fromStdString(service.address()), QString::fromStdString(service.caFile())});
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
        // The lambda captures this local copy of the shared pointer rather than the App itself, so
        // the factory holds its own share of the storage.
        auto tokenStorage = tokens;
        getIt().registerLazySingleton<TokenStorage>([tokenStorage] { return std::shared_ptr<TokenStorage>(tokenStorage); });
        morlan::test::runSync(
            LocalStorage::init({home.filePath(QStringLiteral("prefs.json")), secrets}));
        morlan::test::runSync(startup.run({QStringLiteral("morlan_client")}));
    }

    static Navigator* navigator() { return qobject_cast<Navigator*>(NavigationService::instance()); }

    // Gives null when there is no navigator or when another kind of page is current, so the result
    // has to be checked before use.
    template <typename Page>
    static Page* page()
    {
        Navigator* nav = navigator();
        return nav ? qobject_cast<Page*>(nav->currentPage()) : nullptr;
    }

    // Opens a route as the only page, signed out.
    static void openSignedOut(const QString& route)
    {
        // The logout is run to its end first, so the route opens with no session. A navigator must
        // exist by now, as it is used unchecked; the pending events are then handled before the
        // caller looks at the page.
        if (AuthService::instance().isSignedIn())
            morlan::test::runSync(AuthService::instance().logout());
        navigator()->replaceAllNamed(route);
        QCoreApplication::processEvents();
    }

    // Walks the mails from the newest back, so after a resend the latest code is found. With no
    // match the result is an empty string.
    std::string lastCode(const std::string& kind, const std::string& email)
    {
        return service.state().with<testservice::AuthState>([&](testservice::AuthState& auth) {
            for (auto it = auth.mails.rbegin(); it != auth.mails.rend(); ++it) {
                if (it->kind == kind && it->email == email)
                    return it->code;
            }
            return std::string();
        });
    }
    // Counts over all addresses, so a test can compare the number before and after an action.
    int mailCount(const std::string& kind)
    {
        return service.state().with<testservice::AuthState>([&](testservice::AuthState& auth) {
            int n = 0;
            for (const auto& m : auth.mails)
                n += m.kind == kind ? 1 : 0;
            return n;
        });
    }
};

} // namespace authtest
