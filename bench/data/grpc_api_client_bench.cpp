// Cost of one unary call through GrpcApiClient (request building, logging
// with redaction, the hop back to the UI thread, reply conversion) against
// a bare grpc++ call of the same RPC to the same local server, blocking and
// through the callback API into the event loop, in one run.
//
// And the call that crosses a channel renewal (every 3,000 s): made on a
// channel the client prepared on another thread, against a call on a
// channel made and first connected on the calling thread, with the
// system's trusted roots as in production.
//
//   build/<preset>/bench/data/bench_grpc_api_client

#include "core/config/local_time_zone.h"
#include "core/logs/network_debug_log_store.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/client/grpc_api_client.h"
#include "data/account/user_model.h"
#include "interleaved_benchmarks.h"

#include "jwt_helper.h"
#include "test_service.h"
#include "user_service_state.h"

#include "user.grpc.pb.h"

#include <grpcpp/channel.h>
#include <grpcpp/client_context.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Fixture {
    testservice::TestService service;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<GrpcApiClient> client;
    std::unique_ptr<morlan::UserService::Stub> stub;
    QString token;
    std::string bearer; // the authorization header's value

    Fixture() {
        service.start();
        const std::string id = service.state().with<testservice::UserAccounts>(
            [](testservice::UserAccounts &a) { return a.add("ann@example.test", "Ann Example", "pw", 6); });
        token = QString::fromStdString(testservice::issueAccessToken(service.state(), id, std::chrono::hours(1)));
        bearer = "Bearer " + token.toStdString();
        channel = GrpcChannelFactory::create(QString::fromStdString(service.address()),
                                             QByteArray::fromStdString(service.caPem()));
        client = std::make_unique<GrpcApiClient>(channel);
        stub = morlan::UserService::NewStub(channel);
        // Redaction and formatting run; the file write does not, so the
        // disk does not blur the comparison.
        NetworkDebugLogStore::instance().setWriter([](const QString &entry) { benchmark::DoNotOptimize(entry); });
    }
};

Fixture *fixture = nullptr;

// A bare call's context as the client prepares it: the deadline and the
// bearer token.
void prepare(grpc::ClientContext &context) {
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
    context.AddMetadata("authorization", fixture->bearer);
}

void BM_BareGrpcUnary(benchmark::State &state) {
    for (auto _ : state) {
        grpc::ClientContext context;
        prepare(context);
        morlan::UserResponse reply;
        const grpc::Status status = fixture->stub->GetCurrentUser(&context, morlan::GetCurrentUserRequest(), &reply);
        if (!status.ok())
            state.SkipWithError(status.error_message().c_str());
        benchmark::DoNotOptimize(reply);
    }
}

// One bare call through the callback API, its outcome handed to the
// application's event loop, which the caller waits in.
grpc::Status bareCallbackCall(const morlan::GetCurrentUserRequest &request, morlan::UserResponse &reply) {
    grpc::ClientContext context;
    prepare(context);
    QEventLoop loop;
    grpc::Status status;
    fixture->stub->async()->GetCurrentUser(&context, &request, &reply, [&loop, &status](grpc::Status s) {
        QMetaObject::invokeMethod(
            &loop,
            [&loop, &status, s = std::move(s)] {
                status = s;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    return status;
}

// The same call as an asynchronous UI program must make it. What the client
// costs above this is its own.
void BM_BareGrpcCallbackToTheEventLoop(benchmark::State &state) {
    for (auto _ : state) {
        const morlan::GetCurrentUserRequest request;
        morlan::UserResponse reply;
        const grpc::Status status = bareCallbackCall(request, reply);
        if (!status.ok())
            state.SkipWithError(status.error_message().c_str());
        benchmark::DoNotOptimize(reply);
    }
}

void BM_GrpcApiClientUnary(benchmark::State &state) {
    for (auto _ : state) {
        const UserModel user = QCoro::waitFor(fixture->client->getCurrentUser(fixture->token));
        benchmark::DoNotOptimize(user);
    }
}

const QString &userMethod() {
    static const QString method = QStringLiteral("UserService.GetCurrentUser");
    return method;
}

// The client's own work before a call is sent (the request's log entry) and
// after its reply is back (the reply's entry and its conversion).
void ownWorkBefore(const morlan::GetCurrentUserRequest &request) {
    NetworkDebugLogStore::instance().logRequest(userMethod(), userMethod(), GrpcApiClient::_requestLogPayload(request));
}

void ownWorkAfter(const morlan::UserResponse &reply) {
    NetworkDebugLogStore::instance().logResponse(userMethod(), userMethod(), GrpcApiClient::_toLoggable(reply));
    const UserModel user = UserModel::fromProto(reply);
    benchmark::DoNotOptimize(user);
}

// The client's own work without the network, with warm caches.
void BM_ClientOwnWorkOnly(benchmark::State &state) {
    grpc::ClientContext context;
    context.AddMetadata("authorization", fixture->bearer);
    morlan::UserResponse reply;
    if (!fixture->stub->GetCurrentUser(&context, morlan::GetCurrentUserRequest(), &reply).ok())
        state.SkipWithError("no reply to work on");
    for (auto _ : state) {
        ownWorkBefore(morlan::GetCurrentUserRequest());
        ownWorkAfter(reply);
    }
}

// The asynchronous bare call with the client's own work around it, each
// part where the client does it: what the client's call costs without its
// coroutines, call state and option handling.
void BM_BareCallbackWithTheClientsOwnWork(benchmark::State &state) {
    for (auto _ : state) {
        const morlan::GetCurrentUserRequest request;
        ownWorkBefore(request);
        morlan::UserResponse reply;
        const grpc::Status status = bareCallbackCall(request, reply);
        if (!status.ok())
            state.SkipWithError(status.error_message().c_str());
        ownWorkAfter(reply);
    }
}

// A channel with the system's roots and the service's CA, as the client's
// maker makes them.
GrpcChannelMaker endpointChannels() {
    return GrpcChannelFactory::endpointMaker(QString::fromStdString(fixture->service.address()),
                                             QString::fromStdString(fixture->service.caFile()));
}

// What the calling (UI) thread pays when the renewal makes the new channel
// there: the channel, its TLS context and connection, then the call.
void BM_CallOnAChannelMadeOnTheCallingThread(benchmark::State &state) {
    const GrpcChannelMaker make = endpointChannels();
    (void)make(); // the maker's first channel is made ahead; later ones here
    std::vector<std::unique_ptr<GrpcApiClient>> clients; // closed after the timing
    for (auto _ : state) {
        clients.push_back(std::make_unique<GrpcApiClient>(make()));
        benchmark::DoNotOptimize(QCoro::waitFor(clients.back()->health()));
    }
}

// The call that crosses the renewal: the replacement was started within
// the lead (by an earlier call, untimed, with time to get ready as the
// lead gives it), and the timed call is the first one on it.
void BM_CallCrossingTheRenewal(benchmark::State &state) {
    using namespace std::chrono_literals;
    auto now = std::chrono::steady_clock::time_point{};
    const GrpcClientSettings settings{.connectionLifetime = 3000s, .renewalLead = 60s, .clock = [&] { return now; }};
    GrpcApiClient client(endpointChannels(), settings);
    QCoro::waitFor(client.health());
    for (auto _ : state) {
        state.PauseTiming();
        now += settings.connectionLifetime - settings.renewalLead;
        QCoro::waitFor(client.health()); // starts the replacement
        std::this_thread::sleep_for(300ms);
        now += settings.renewalLead;
        state.ResumeTiming();
        benchmark::DoNotOptimize(QCoro::waitFor(client.health()));
    }
}

BENCHMARK(BM_BareGrpcUnary)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareGrpcCallbackToTheEventLoop)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GrpcApiClientUnary)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareCallbackWithTheClientsOwnWork)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClientOwnWorkOnly)->MinTime(1.0);
BENCHMARK(BM_CallOnAChannelMadeOnTheCallingThread)->UseRealTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallCrossingTheRenewal)->UseRealTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    pinLocalTimeZone(); // as the client's own start does
    QCoreApplication app(argc, argv);
    morlan::bench::initializeInterleaved(argc, argv);
    Fixture f;
    fixture = &f;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
