// The local test service seen from a real gRPC client over TLS on loopback.

#include "app_error.h"
#include "services/demo_seed.h"
#include "services/products_state.h"
#include "services/stocks_state.h"
#include "services/workspace_state.h"
#include "services/check_state.h"
#include "services/legal_state.h"
#include "service_host.h"
#include "test_certificates.h"
#include "test_service.h"

#include "auth.grpc.pb.h"
#include "check.grpc.pb.h"
#include "user.grpc.pb.h"
#include "google/rpc/error_details.pb.h"
#include "google/rpc/status.pb.h"
#include "legal.grpc.pb.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testservice::TestService;

namespace {

// Setting pem_root_certs replaces the default roots, so the channel accepts only servers whose
// certificate leads back to this CA. CreateChannel does not connect yet; a wrong CA shows up as a
// failed call, not here.
std::shared_ptr<grpc::Channel> channelTrusting(const std::string& address, const std::string& caPem)
{
    grpc::SslCredentialsOptions tls;
    tls.pem_root_certs = caPem;
    return grpc::CreateChannel(address, grpc::SslCredentials(tls));
}

// Googletest builds a new fixture for each test, so every test gets its own service in a temporary
// folder, with nothing recorded and no faults scripted. The destructor of the service stops it,
// also when an assertion ends a test early.
class TestServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port and the CA exist only once start() has returned, so the channel has to be made
        // after it.
        service.start();
        channel = channelTrusting(service.address(), service.caPem());
        check = morlan::CheckService::NewStub(channel);
        legal = morlan::LegalService::NewStub(channel);
    }

    // The deadline is far beyond what a call takes on a busy machine (its
    // first call also makes the TLS connection) unless a test sets one.
    grpc::Status health(morlan::HealthResponse* reply, std::chrono::milliseconds deadline = 30s,
                        grpc::ClientContext* ctx = nullptr)
    {
        // A ClientContext serves a single call, so each call without a context of its own gets a
        // new one here. Tests pass one in when they need to send metadata or read trailers.
        grpc::ClientContext local;
        grpc::ClientContext& c = ctx ? *ctx : local;
        c.set_deadline(std::chrono::system_clock::now() + deadline);
        return check->Health(&c, morlan::HealthRequest(), reply);
    }

    // Declared first and so destroyed last: the stubs and the channel are gone before the service
    // stops.
    TestService service;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<morlan::CheckService::Stub> check;
    std::unique_ptr<morlan::LegalService::Stub> legal;
};

// Full method paths, the form in which the recorder looks calls up and the fault script matches
// them.
constexpr const char* kHealth = "/morlan.CheckService/Health";
constexpr const char* kBundle = "/morlan.LegalService/GetCurrentBundle";

} // namespace

TEST_F(TestServiceTest, AnswersOverTlsAndRecordsMetadataAndDeadline)
{
    // rfind with position 0 looks only at the start of the string, which makes it a prefix test.
    ASSERT_EQ(service.address().rfind("127.0.0.1:", 0), 0u);
    ASSERT_GT(service.port(), 0);

    service.state().with<testservice::CheckState>([](testservice::CheckState& s) { s.health.set_version("9.9.9"); });

    grpc::ClientContext ctx;
    ctx.AddMetadata("authorization", "Bearer token-123");
    morlan::HealthResponse reply;
    grpc::Status status = health(&reply, 60s, &ctx);
    ASSERT_TRUE(status.ok()) << status.error_message();
    EXPECT_EQ(reply.version(), "9.9.9");
    EXPECT_EQ(reply.status(), "ok");
    EXPECT_EQ(reply.checks().at("database"), "ok");

    auto call = service.recorder().last(kHealth);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->header("authorization"), "Bearer token-123");
    ASSERT_TRUE(call->deadline);
    // The recorder keeps the time that was left when the call arrived, not a point in time. Of the
    // 60 s set by the client a little is spent on the way, so the value must lie above 30 s and at
    // most at 60 s.
    EXPECT_GT(*call->deadline, 30s);
    EXPECT_LE(*call->deadline, 60s);
    EXPECT_NE(call->requestAs<morlan::HealthRequest>(), nullptr);

    // The legal bundle comes from the state as tests set it.
    service.state().with<testservice::LegalState>([](testservice::LegalState& s) {
        s.bundle.set_version("2025.2");
        // Whatever documents the state began with are dropped, so the reply must hold exactly the
        // one added next.
        s.bundle.clear_documents();
        s.addDocument("d1", "cookie", "4", "Cookies");
    });
    grpc::ClientContext bundleCtx; // no deadline, no metadata
    morlan::LegalBundleResponse bundle;
    ASSERT_TRUE(legal->GetCurrentBundle(&bundleCtx, morlan::GetCurrentBundleRequest(), &bundle).ok());
    EXPECT_EQ(bundle.version(), "2025.2");
    ASSERT_EQ(bundle.documents_size(), 1);
    EXPECT_EQ(bundle.documents(0).kind(), "cookie");
    auto bundleCall = service.recorder().last(kBundle);
    ASSERT_TRUE(bundleCall);
    // A call without set_deadline is recorded with an empty deadline rather than with a zero or a
    // huge one.
    EXPECT_FALSE(bundleCall->deadline);
    EXPECT_FALSE(bundleCall->header("authorization"));
    // Without a path the count covers all methods: one Health call and one GetCurrentBundle call
    // make 2.
    EXPECT_EQ(service.recorder().count(), 2u);
}

// A second CA from the same generator differs from the right one only in its key, so the refusal
// comes from the missing trust and not from the form of the certificate. The recorder staying at 0
// shows that the call failed before any service method ran.
TEST_F(TestServiceTest, ClientThatDoesNotTrustTheCaIsRefused)
{
    auto other = testservice::TestCertificates::generate();
    auto stranger = morlan::CheckService::NewStub(channelTrusting(service.address(), other.caCertPem));
    // The refusal comes with the handshake; the deadline cannot run out first.
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + 60s);
    morlan::HealthResponse reply;
    grpc::Status status = stranger->Health(&ctx, morlan::HealthRequest(), &reply);
    EXPECT_EQ(status.error_code(), grpc::StatusCode::UNAVAILABLE) << status.error_message();
    EXPECT_EQ(service.recorder().count(), 0u);

    // A client with the system's trust store only is refused as well.
    auto system = morlan::CheckService::NewStub(
        grpc::CreateChannel(service.address(), grpc::SslCredentials(grpc::SslCredentialsOptions())));
    grpc::ClientContext ctx2;
    ctx2.set_deadline(std::chrono::system_clock::now() + 60s);
    EXPECT_EQ(system->Health(&ctx2, morlan::HealthRequest(), &reply).error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(service.recorder().count(), 0u);
}

// The error details are nested: the status carries bytes, the bytes parse as a google.rpc.Status,
// and its only detail is an Any that holds the ErrorInfo. The test opens each layer in turn and
// stops at the first that fails, since the checks after it would read empty messages.
TEST_F(TestServiceTest, ScriptedFailureCarriesErrorInfo)
{
    service.faults().failNext(kHealth, testservice::errorStatus(grpc::StatusCode::UNAUTHENTICATED, "session expired",
                                                                {.reason = "20003",
                                                                 .http = 401,
                                                                 .grpc = 16,
                                                                 .messageEn = "Session expired",
                                                                 .messageRu = "Сессия истекла",
                                                                 .detail = "jwt exp"}));
    grpc::ClientContext ctx;
    morlan::HealthResponse reply;
    grpc::Status status = health(&reply, 30s, &ctx);
    ASSERT_EQ(status.error_code(), grpc::StatusCode::UNAUTHENTICATED);
    EXPECT_EQ(status.error_message(), "session expired");

    // grpc++ carries the details in the "grpc-status-details-bin" trailer.
    const auto& trailers = ctx.GetServerTrailingMetadata();
    EXPECT_EQ(trailers.count("grpc-status-details-bin"), 1u);

    google::rpc::Status details;
    ASSERT_TRUE(details.ParseFromString(status.error_details()));
    EXPECT_EQ(details.code(), 16);
    ASSERT_EQ(details.details_size(), 1);
    google::rpc::ErrorInfo info;
    ASSERT_TRUE(details.details(0).UnpackTo(&info));
    EXPECT_EQ(info.domain(), "morlan.app");
    EXPECT_EQ(info.reason(), "20003");
    // ErrorInfo metadata maps strings to strings, so the number 401 given as .http comes back as
    // the text "401".
    EXPECT_EQ(info.metadata().at("http"), "401");
    EXPECT_EQ(info.metadata().at("grpc"), "16");
    EXPECT_EQ(info.metadata().at("message_en"), "Session expired");
    EXPECT_EQ(info.metadata().at("message_ru"), "Сессия истекла");
    EXPECT_EQ(info.metadata().at("detail"), "jwt exp");

    // The rule is used up: the next call is answered; the failed one was recorded too.
    EXPECT_TRUE(health(&reply).ok());
    // The scripted failure and the answered call after it make 2.
    EXPECT_EQ(service.recorder().count(kHealth), 2u);
    EXPECT_EQ(service.faults().pending(), 0);
}

// Rules are tried in the order they were added, and the first that matches is used. The first
// Health call passes over the bundle rule and takes the "any" rule; the bundle call takes its own
// rule and leaves the "any" count at 1; the next Health call uses that up; only the fourth call
// reaches the "too big" rule. The fifth finds no rule left and is answered.
TEST_F(TestServiceTest, FaultRulesMatchTheirPathOrAnyPathAndCount)
{
    service.faults().failNext(kBundle, grpc::Status(grpc::StatusCode::NOT_FOUND, "no bundle"));
    service.faults().failNext("", grpc::Status(grpc::StatusCode::INTERNAL, "boom"), 2);
    testservice::Fault withTrailer = testservice::Fault::fail(grpc::Status(grpc::StatusCode::INTERNAL, "too big"));
    // An extra trailer beside the status, which the client must find under the same key.
    withTrailer.trailers.emplace("status", "413");
    service.faults().add(kHealth, withTrailer);

    morlan::HealthResponse reply;
    EXPECT_EQ(health(&reply).error_code(), grpc::StatusCode::INTERNAL); // "any" rule, 1 of 2
    {
        grpc::ClientContext ctx;
        morlan::LegalBundleResponse bundle;
        EXPECT_EQ(legal->GetCurrentBundle(&ctx, {}, &bundle).error_code(), grpc::StatusCode::NOT_FOUND);
    }
    EXPECT_EQ(health(&reply).error_code(), grpc::StatusCode::INTERNAL); // "any" rule, 2 of 2
    {
        grpc::ClientContext ctx;
        grpc::Status status = health(&reply, 30s, &ctx);
        EXPECT_EQ(status.error_message(), "too big");
        auto it = ctx.GetServerTrailingMetadata().find("status");
        // Must stop the test on a miss, because the next line dereferences the iterator.
        ASSERT_NE(it, ctx.GetServerTrailingMetadata().end());
        // The trailer value is a string_ref, which need not end in a null character, so the string
        // is built from pointer and length.
        EXPECT_EQ(std::string(it->second.data(), it->second.size()), "413");
    }
    EXPECT_TRUE(health(&reply).ok());
    EXPECT_EQ(service.faults().pending(), 0);
}

TEST_F(TestServiceTest, DroppedCallEndsAtTheClientsDeadline)
{
    // Connected first: the deadline then covers the call alone, not the TLS
    // handshake, which can outlast it on a busy machine (and the call never
    // reaches the service).
    morlan::HealthResponse reply;
    ASSERT_TRUE(health(&reply).ok());
    // Added only after the connecting call, which would otherwise use up the rule itself.
    service.faults().dropNext(kHealth);
    auto started = std::chrono::steady_clock::now();
    grpc::Status status = health(&reply, 2s);
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(status.error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
    // The deadline is set on the system clock and the wait measured on the steady one, so 10 ms of
    // slack is left below the 2 s.
    EXPECT_GE(elapsed, 1990ms);
    // The connecting call and the dropped one: a dropped call is recorded although it gets no
    // answer.
    EXPECT_EQ(service.recorder().count(kHealth), 2u);
    EXPECT_EQ(service.faults().pending(), 0);

    // The service keeps answering other calls.
    EXPECT_TRUE(health(&reply).ok());
}

// Three cases in turn: a delay shorter than the deadline ends in a normal answer, a delay combined
// with a failure ends in that failure, and a delay longer than the deadline ends at the client
// first.
TEST_F(TestServiceTest, DelayedCallAnswersLateOrRunsIntoTheDeadline)
{
    service.faults().delayNext(kHealth, 250ms);
    morlan::HealthResponse reply;
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(health(&reply).ok());
    // Only a lower bound is checked, 10 ms under the scripted 250 ms; an upper one would fail on a
    // busy machine.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 240ms);
    EXPECT_EQ(reply.status(), "ok");

    testservice::Fault slowFailure = testservice::Fault::fail(grpc::Status(grpc::StatusCode::UNAVAILABLE, "later"));
    slowFailure.delay = 100ms;
    service.faults().add(kHealth, slowFailure);
    EXPECT_EQ(health(&reply).error_message(), "later");

    // The 2 s delay is ten times the 200 ms deadline, so the client gives up well before an answer
    // could come.
    service.faults().delayNext(kHealth, 2s);
    EXPECT_EQ(health(&reply, 200ms).error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
}

// A held call is answered when the test opens its gate, and later calls
// pass at once; a held call the client gave up meanwhile is answered no more.
TEST_F(TestServiceTest, HeldCallIsAnsweredWhenItsGateOpens)
{
    auto gate = service.faults().holdNext(kHealth);
    // The asynchronous call keeps pointers to the request, the reply and the context, so all three
    // must live until its callback has run.
    morlan::HealthRequest request;
    morlan::HealthResponse reply;
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + 60s);
    std::promise<grpc::Status> outcome;
    // The callback runs on a thread of gRPC's; the promise hands the status over to the test
    // thread.
    check->async()->Health(&ctx, &request, &reply, [&](grpc::Status s) { outcome.set_value(s); });
    auto answered = outcome.get_future();
    // Polls every 5 ms until the call stands at the gate, for 30 s at most. Without this wait the
    // check for "not answered yet" could pass merely because the call was still on its way.
    for (auto until = std::chrono::steady_clock::now() + 30s; gate->held() == 0;) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the call never reached the gate";
        std::this_thread::sleep_for(5ms);
    }
    // A wait of 0 s only looks whether the result is there and does not block.
    EXPECT_EQ(answered.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(service.host().openCalls(), 1);
    gate->open();
    // Waiting with a limit before get() turns a call that never ends into a failed test instead of
    // a hang.
    ASSERT_EQ(answered.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(answered.get().ok());
    EXPECT_EQ(reply.status(), "ok");
    EXPECT_EQ(gate->held(), 0);
    EXPECT_EQ(service.host().openCalls(), 0);
    EXPECT_TRUE(health(&reply).ok());

    // The client leaves after 200 ms while its call is held. Opening the gate afterwards must do
    // no harm, which the next call shows by being answered.
    auto abandoned = service.faults().holdNext(kHealth);
    EXPECT_EQ(health(&reply, 200ms).error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
    abandoned->open();
    EXPECT_TRUE(health(&reply).ok());
}

// One call is dropped and one delayed, so both are open when the service stops. The stop has to
// end them quickly, and the data set before it must be there after the restart.
TEST_F(TestServiceTest, StopCancelsOpenCallsAndRestartKeepsTheData)
{
    service.state().with<testservice::CheckState>([](testservice::CheckState& s) { s.health.set_version("kept"); });
    service.faults().dropNext(kHealth);
    // Neither the delay nor the deadlines end the calls before the stop does.
    service.faults().delayNext(kHealth, 60s);

    morlan::HealthRequest q1, q2;
    morlan::HealthResponse r1, r2;
    grpc::ClientContext c1, c2;
    // The deadlines of 120 s lie beyond the 60 s delay and beyond the 30 s allowed for the stop,
    // so a call that ends in time was ended by the stop.
    c1.set_deadline(std::chrono::system_clock::now() + 120s);
    c2.set_deadline(std::chrono::system_clock::now() + 120s);
    grpc::Status s1, s2;
    bool done1 = false, done2 = false;
    // The callbacks run on gRPC's threads, so the statuses and flags they write are read and
    // written under this mutex.
    std::mutex m;
    std::condition_variable cv;
    check->async()->Health(&c1, &q1, &r1, [&](grpc::Status s) {
        std::lock_guard l(m);
        s1 = s;
        done1 = true;
        cv.notify_all();
    });
    // The second call is sent only after the first has arrived, which settles who gets which rule:
    // the first is dropped, the second delayed.
    ASSERT_TRUE(service.recorder().waitForCount(1, kHealth));
    check->async()->Health(&c2, &q2, &r2, [&](grpc::Status s) {
        std::lock_guard l(m);
        s2 = s;
        done2 = true;
        cv.notify_all();
    });
    ASSERT_TRUE(service.recorder().waitForCount(2, kHealth));

    auto started = std::chrono::steady_clock::now();
    service.stop();
    // Well under the 60 s delay: a stop that waited for the delayed call to finish would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    {
        std::unique_lock l(m);
        // The predicate also covers callbacks that ran before the wait began, whose notification
        // would otherwise be missed.
        ASSERT_TRUE(cv.wait_for(l, 30s, [&] { return done1 && done2; }));
    }
    EXPECT_FALSE(s1.ok());
    EXPECT_FALSE(s2.ok());

    service.start();
    // The restart in a temporary folder makes a new CA and may take another port, so the fixture's
    // channel is of no use any more and a new one is needed.
    auto stub = morlan::CheckService::NewStub(channelTrusting(service.address(), service.caPem()));
    grpc::ClientContext ctx;
    morlan::HealthResponse reply;
    ASSERT_TRUE(stub->Health(&ctx, {}, &reply).ok());
    // The version was set before the stop; it survives because stop() discards the server but not
    // the host that owns the state.
    EXPECT_EQ(reply.version(), "kept");
}

TEST(TestServiceProgram, PrintsAddressAndCaThenServesUntilTerminated)
{
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a literal.
    char dirTemplate[] = "/tmp/morlan-service-program-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate;

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The program's standard output goes into the pipe. Both original descriptors can be
        // closed afterwards, as the copy made by dup2 stays open across execl.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(MORLAN_TEST_SERVICE_PROGRAM, MORLAN_TEST_SERVICE_PROGRAM, "--state-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves out the exit handlers and buffered output
        // that the child copied from the test process.
        _exit(127);
    }
    // While the parent held this end open, fgets would never see the end of the output and would
    // block if the program died early.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[512];
    std::string address, ca;
    // Takes the two lines in either order, skips others, and ends when both are found or the
    // output ends.
    while ((address.empty() || ca.empty()) && fgets(line, sizeof line, in)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n')
            l.pop_back();
        if (l.rfind("address ", 0) == 0)
            address = l.substr(8);
        else if (l.rfind("ca ", 0) == 0)
            ca = l.substr(3);
    }
    EXPECT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    EXPECT_EQ(ca, dir + "/ca.pem");

    std::ifstream caFile(ca);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string caPem((std::istreambuf_iterator<char>(caFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(caPem.find("BEGIN CERTIFICATE"), std::string::npos);
    if (!address.empty()) {
        auto stub = morlan::CheckService::NewStub(channelTrusting(address, caPem));
        grpc::ClientContext ctx;
        ctx.set_deadline(std::chrono::system_clock::now() + 30s);
        morlan::HealthResponse reply;
        EXPECT_TRUE(stub->Health(&ctx, {}, &reply).ok());
    }

    kill(pid, SIGTERM);
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    // Exit code 0 after SIGTERM means that the program handled the signal and shut down itself; a
    // process killed by the signal would not count as exited.
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << wstatus;
    // Closed only after the program has ended, because writing to a pipe without a reader would
    // kill it with SIGPIPE.
    fclose(in);
    std::filesystem::remove_all(dir);
}

namespace {

// The service program run as a user runs it, its output read line by line.
class ServiceProgram {
public:
    // When the pipe cannot be made, m_pid stays 0 and m_out null; waitFor() then returns an empty
    // string and stop() returns false, so the tests fail on their own checks.
    explicit ServiceProgram(const std::string& stateDir)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(MORLAN_TEST_SERVICE_PROGRAM, MORLAN_TEST_SERVICE_PROGRAM, "--state-dir", stateDir.c_str(),
                  "--seed-demo", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
    }
    // Ends the program also when an assertion leaves the test early, and keeps the pipe open until
    // it has exited.
    ~ServiceProgram()
    {
        stop();
        if (m_out)
            fclose(m_out);
    }

    // The rest of the first line that starts with `prefix`.
    std::string waitFor(const std::string& prefix)
    {
        // Lines read on the way to a match are gone, so callers must ask for prefixes in the order
        // the program prints them. When the output ends first, the result is empty; until then the
        // call blocks.
        char line[1024];
        while (m_out && fgets(line, sizeof line, m_out)) {
            std::string l(line);
            if (!l.empty() && l.back() == '\n')
                l.pop_back();
            if (l.rfind(prefix, 0) == 0)
                return l.substr(prefix.size());
        }
        return {};
    }

    // Ends it as Ctrl+C does; true when it ended cleanly.
    bool stop()
    {
        // Also a guard for kill(): 0 would signal the whole process group of the test, and -1,
        // left by a failed fork, every process it may signal.
        if (m_pid <= 0)
            return false;
        kill(m_pid, SIGINT);
        int status = 0;
        const bool waited = waitpid(m_pid, &status, 0) == m_pid;
        // Makes a second stop(), such as the destructor's, do nothing; once waited for, the
        // process id may belong to another process.
        m_pid = 0;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = 0;
    FILE* m_out = nullptr;
};

// Gives an empty string when the file cannot be opened.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// No mail leaves the machine, so the codes are printed; and the program
// started again on its folder is the same service to a client left open:
// same address and CA, same demo passwords, and the session it signed in
// with still answers and still renews. The plain member signs in with the
// password printed for it.
TEST(TestServiceProgram, PrintsMailedCodesAndComesBackAsTheSameServiceOnItsFolder)
{
    char dirTemplate[] = "/tmp/morlan-service-restart-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;

    // Declared outside the block so that the values of the first run are still there to compare
    // with the second.
    std::string address, caPem, password, memberPassword;
    morlan::TokenPairResponse pair;
    {
        // The block ends the first program before the second starts, which frees the port and
        // leaves the folder to one process at a time.
        ServiceProgram first(dir);
        address = first.waitFor("address ");
        const std::string ca = first.waitFor("ca ");
        password = first.waitFor("demo-password ");
        memberPassword = first.waitFor("member-password ");
        ASSERT_FALSE(address.empty());
        ASSERT_FALSE(password.empty());
        ASSERT_FALSE(memberPassword.empty());
        caPem = fileText(ca);
        auto auth = morlan::AuthService::NewStub(channelTrusting(address, caPem));

        grpc::ClientContext login;
        morlan::LoginRequest credentials;
        credentials.set_email(testservice::kDemoEmail);
        credentials.set_password(password);
        ASSERT_TRUE(auth->Login(&login, credentials, &pair).ok());
        grpc::ClientContext memberLogin;
        morlan::LoginRequest member;
        member.set_email(testservice::kDemoMemberEmail);
        member.set_password(memberPassword);
        morlan::TokenPairResponse memberPair;
        EXPECT_TRUE(auth->Login(&memberLogin, member, &memberPair).ok());

        grpc::ClientContext reset;
        morlan::RequestPasswordResetRequest request;
        // However the address is spelled here, the printed line must name the account as
        // kDemoEmail.
        request.set_email("Demo@Morlan.test");
        request.set_language("en");
        morlan::MessageResponse sent;
        ASSERT_TRUE(auth->RequestPasswordReset(&reset, request, &sent).ok());
        const std::string line = first.waitFor("password-reset-code ");
        EXPECT_EQ(line.rfind(testservice::kDemoEmail + " ", 0), 0u) << line;
        // The rest of the line is the address, one space and a code of 6 characters.
        EXPECT_EQ(line.size(), testservice::kDemoEmail.size() + 1 + 6) << line;
        // The clean end matters for what follows: TestService::stop() is where the sessions of a
        // caller's folder are saved.
        EXPECT_TRUE(first.stop());
    }

    ServiceProgram second(dir);
    // Equal only if the second run reads the stored port and can bind it again.
    EXPECT_EQ(second.waitFor("address "), address);
    EXPECT_EQ(fileText(second.waitFor("ca ")), caPem);
    EXPECT_EQ(second.waitFor("demo-password "), password);
    EXPECT_EQ(second.waitFor("member-password "), memberPassword);
    auto channel = channelTrusting(address, caPem);
    grpc::ClientContext me;
    // The access token was issued by the first process, so the second accepts it only if the token
    // key and the session came back from the folder.
    me.AddMetadata("authorization", "Bearer " + pair.accesstoken());
    morlan::UserResponse user;
    ASSERT_TRUE(morlan::UserService::NewStub(channel)->GetCurrentUser(&me, {}, &user).ok());
    EXPECT_EQ(user.user().email(), testservice::kDemoEmail);
    grpc::ClientContext renew;
    morlan::RefreshTokenRequest refresh;
    // The refresh token also dates from the first run; renewing it shows that the session is
    // usable and not just readable.
    refresh.set_refreshtoken(pair.refreshtoken());
    morlan::TokenPairResponse renewed;
    EXPECT_TRUE(morlan::AuthService::NewStub(channel)->RefreshToken(&renew, refresh, &renewed).ok());
    EXPECT_TRUE(second.stop());
    std::filesystem::remove_all(dir);
}

// The demo's second workspace is a shop with goods of its own to work with.
TEST(TestServiceDemo, CornerShopHasStocksProductsAJournalAndAPlan)
{
    // Never started: seedDemo fills the state directly, so this test needs no network,
    // certificates or state folder.
    TestService service;
    const testservice::DemoSeed demo = testservice::seedDemo(service.state(), "demo-pass-1", "member-pass-1");
    // Held to the end of the test, since the references taken below point into the guarded state.
    auto lock = service.state().lock();
    const auto& workspaces = service.state().get<testservice::WorkspaceState>(lock);
    // Stops the test when the shop is missing; at() on the next line would throw.
    ASSERT_TRUE(workspaces.byId.count(demo.shopId));
    EXPECT_EQ(workspaces.byId.at(demo.shopId).workspace.name(), "Corner shop");
    const testservice::WorkspaceStocks& shop = service.state().get<testservice::StocksState>(lock).workspaces[demo.shopId];
    EXPECT_GE(shop.stocks.size(), 2u);
    EXPECT_GE(shop.products.size(), 3u);
    EXPECT_GE(shop.journal.size(), 5u);
    EXPECT_FALSE(shop.plans.empty());
    // Products are listed in two places, per workspace in StocksState and all together in
    // ProductsState. Counting those that name the shop as their workspace must give the same
    // number, so with 3 products in the shop exactly 3 have to be found here.
    int catalogued = 0;
    for (const auto& [id, product] : service.state().get<testservice::ProductsState>(lock).products)
        catalogued += product.workspaceid() == demo.shopId ? 1 : 0;
    EXPECT_EQ(catalogued, int(shop.products.size()));
}
