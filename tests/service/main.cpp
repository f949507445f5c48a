// The local test service as a program of its own, for local runs of the
// client: morlan_test_service --state-dir DIR [--port N]
// It writes DIR/ca.pem, prints
//   address 127.0.0.1:PORT
//   ca /abs/path/ca.pem
// and serves until it receives SIGINT or SIGTERM.

#include "test_service.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include <pthread.h>

namespace {

int usage()
{
    std::cerr << "usage: morlan_test_service --state-dir DIR [--port N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    testservice::TestServiceOptions options;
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
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        testservice::TestService service(options);
        service.start();
        std::cout << "address " << service.address() << '\n' << "ca " << service.caFile() << '\n' << std::flush;

        int signal = 0;
        sigwait(&stopSignals, &signal);
        service.stop();
    } catch (const std::exception& e) {
        std::cerr << "morlan_test_service: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
