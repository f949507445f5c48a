// The local test service as a program of its own, for local runs of the
// client: morlan_test_service --state-dir DIR [--port N] [--seed-demo]
// It writes DIR/ca.pem, prints
//   address 127.0.0.1:PORT
//   ca /abs/path/ca.pem
// and serves until it receives SIGINT or SIGTERM (SIGUSR1 marks the online
// payments started so far as paid). With --seed-demo it first
// creates a verified demo account with every global role ("root", "admin",
// "user") and a password made for this folder, with a workspace (a plan, a
// balance and a second member) and the member's shop, and also prints
//   demo-email demo@morlan.test
//   demo-password PASSWORD
//   member-email member@morlan.test
//   member-password PASSWORD
// (the member is a plain member of the demo workspace).
// No mail leaves the machine: each code the service would mail is printed
//   verification-code EMAIL CODE
//   password-reset-code EMAIL CODE
// Started again on the same DIR it is the same service to its clients: the
// same port (unless --port says otherwise), CA, demo passwords and sessions.

#include "auth_state.h"
#include "billing_state.h"
#include "demo_seed.h"
#include "state_files.h"
#include "test_service.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include <pthread.h>

namespace {

int usage()
{
    std::cerr << "usage: morlan_test_service --state-dir DIR [--port N] [--seed-demo]\n";
    return 2;
}

// A password for one run: 20 letters and digits from the system's random
// source, never a fixed one.
std::string randomPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string password;
    for (int i = 0; i < 20; ++i)
        password += alphabet[pick(random)];
    return password;
}

// A demo password of the folder kept in the file `name`: the one an earlier
// run made, or a new one.
std::string demoPassword(const std::string& stateDir, const std::string& name)
{
    std::filesystem::create_directories(stateDir);
    const std::string path = stateDir + "/" + name;
    std::string kept = testservice::readFile(path);
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r'))
        kept.pop_back();
    if (kept.size() >= 8)
        return kept;
    const std::string password = randomPassword();
    testservice::writeFile(path, password + "\n", true);
    return password;
}

} // namespace

int main(int argc, char** argv)
{
    testservice::TestServiceOptions options;
    bool seedDemo = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--state-dir" && i + 1 < argc) {
            options.stateDir = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || port < 0 || port > 65535)
                return usage();
            options.port = static_cast<int>(port);
        } else if (arg == "--seed-demo") {
            seedDemo = true;
        } else {
            return usage();
        }
    }
    if (options.stateDir.empty())
        return usage();

    // Block the stop signals before gRPC starts its threads, so that only
    // sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        testservice::TestService service(options);
        service.state().with<testservice::AuthState>([](testservice::AuthState& auth) {
            auth.onMail = [](const testservice::SentMail& mail) {
                std::cout << (mail.kind == "verification" ? "verification-code " : "password-reset-code ")
                          << mail.email << ' ' << mail.code << std::endl;
            };
        });
        std::string password;
        std::string memberPassword;
        if (seedDemo) {
            password = demoPassword(options.stateDir, "demo-password");
            memberPassword = demoPassword(options.stateDir, "member-password");
            testservice::seedDemo(service.state(), password, memberPassword);
        }
        service.start();
        std::cout << "address " << service.address() << '\n' << "ca " << service.caFile() << '\n';
        if (seedDemo)
            std::cout << "demo-email " << testservice::kDemoEmail << '\n' << "demo-password " << password << '\n'
                      << "member-email " << testservice::kDemoMemberEmail << '\n' << "member-password "
                      << memberPassword << '\n';
        std::cout << std::flush;

        // SIGUSR1 stands for the payment page: every online payment started
        // so far counts as paid by the payer.
        int signal = 0;
        while (sigwait(&stopSignals, &signal) == 0 && signal == SIGUSR1) {
            const int confirmed = service.state().with<testservice::BillingState>(
                [](testservice::BillingState& billing) { return billing.confirmPending(); });
            std::cout << "payments-confirmed " << confirmed << std::endl;
        }
        service.stop();
    } catch (const std::exception& e) {
        std::cerr << "morlan_test_service: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
