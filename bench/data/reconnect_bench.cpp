// How long the client takes to find the service again after an outage:
// the service stops for a while (the client's calls fail meanwhile, as a
// user's refreshes do), starts again on the same port with the same
// certificates, and the time from its return to the first call that
// succeeds is measured. A channel with the runtime's default reconnect
// back-off against the client's own channel, for outages of 5, 15 and 30 s.
//
//   build/<preset>/bench/data/bench_reconnect

#include "data/grpc/grpc_channel_factory.h"

#include "test_service.h"

#include "check.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool healthy(morlan::CheckService::Stub& stub)
{
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + 2s);
    morlan::HealthResponse reply;
    return stub.Health(&context, morlan::HealthRequest(), &reply).ok();
}

std::shared_ptr<grpc::Channel> runtimeDefaultChannel(const std::string& address, const std::string& caPem)
{
    grpc::SslCredentialsOptions tls;
    tls.pem_root_certs = caPem;
    grpc::ChannelArguments args;
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
    return grpc::CreateCustomChannel(address, grpc::SslCredentials(tls), args);
}

std::shared_ptr<grpc::Channel> clientChannel(const std::string& address, const std::string& caPem)
{
    return GrpcChannelFactory::create(QString::fromStdString(address), QByteArray::fromStdString(caPem));
}

template <auto MakeChannel>
void BM_RecoveryAfterOutage(benchmark::State& state)
{
    const auto outage = std::chrono::seconds(state.range(0));
    QTemporaryDir dir;
    testservice::TestService service({.stateDir = dir.path().toStdString()});
    service.start();
    auto channel = MakeChannel(service.address(), service.caPem());
    auto stub = morlan::CheckService::NewStub(channel);
    for (auto _ : state) {
        if (!healthy(*stub)) {
            state.SkipWithError("the service does not answer before the outage");
            break;
        }
        service.stop();
        // The user keeps trying, once a second, while the service is away.
        for (const auto end = Clock::now() + outage; Clock::now() < end; std::this_thread::sleep_for(1s))
            healthy(*stub);
        service.start();
        const auto back = Clock::now();
        while (!healthy(*stub) && Clock::now() - back < 150s)
            std::this_thread::sleep_for(50ms);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - back).count());
    }
}

} // namespace

BENCHMARK_TEMPLATE(BM_RecoveryAfterOutage, runtimeDefaultChannel)
    ->Arg(5)->Arg(15)->Arg(30)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RecoveryAfterOutage, clientChannel)
    ->Arg(5)->Arg(15)->Arg(30)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
