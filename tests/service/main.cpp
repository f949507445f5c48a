// The local test service as a program of its own, for local runs of the
// client: morlan_test_service --state-dir DIR [--port N] [--seed-demo]
// It writes DIR/ca.pem, prints
//   address 127.0.0.1:PORT
//   ca /abs/path/ca.pem
// and serves until it receives SIGINT or SIGTERM (SIGUSR1 marks the online
// payments started so far as paid). With --seed-demo it first
// creates a verified demo account with every global role ("root", "admin",
// "user") and a password made for this run, with a workspace (a plan, a
// balance and a second member), and also prints
//   demo-email demo@morlan.test
//   demo-password PASSWORD

#include "billing_state.h"
#include "demo_seed.h"
#include "test_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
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
        std::string demoEmail;
        std::string demoPassword;
        if (seedDemo) {
            demoEmail = testservice::kDemoEmail;
            demoPassword = randomPassword();
            testservice::seedDemo(service.state(), demoPassword, randomPassword());
        }
        service.start();
        std::cout << "address " << service.address() << '\n' << "ca " << service.caFile() << '\n';
        if (seedDemo)
            std::cout << "demo-email " << demoEmail << '\n' << "demo-password " << demoPassword << '\n';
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
