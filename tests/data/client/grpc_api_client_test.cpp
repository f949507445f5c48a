// GrpcApiClient against the local test service over TLS on loopback.

#include "data/log_capture.h"

#include "client_test_methods.h"

#include "core/logs/log_redaction.h"
#include "core/errors/api_exception.h"
#include "core/errors/app_error_locale.h"
#include "core/errors/format_exception.h"
#include "data/grpc/grpc_channel_factory.h"
#include "data/client/grpc_api_client.h"

#include "app_error.h"
#include "jwt_helper.h"
#include "legal_state.h"
#include "test_service.h"
#include "user_service_state.h"

#include "auth.pb.h"
#include "user.pb.h"

#include "support/coro.h"
#include "support/wait.h"

#include <grpcpp/channel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using morlan::test::failureOf;
using morlan::test::runSync;
using testservice::AppError;
using testservice::TestService;
using testservice::UserAccounts;

namespace {

constexpr const char *kHealth = "/morlan.CheckService/Health";

class GrpcApiClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.start();
        savedLocale = readAppErrorLocale;
        readAppErrorLocale = [] { return QStringLiteral("en"); };
    }
    void TearDown() override { readAppErrorLocale = savedLocale; }

    std::shared_ptr<grpc::Channel> trustedChannel() {
        return GrpcChannelFactory::create(QString::fromStdString(service.address()),
                                          QByteArray::fromStdString(service.caPem()));
    }

    std::unique_ptr<GrpcApiClient> makeClient(GrpcClientSettings settings = {}) {
        return std::make_unique<GrpcApiClient>(trustedChannel(), settings);
    }

    // A user of the test service and an access token it issued.
    std::pair<std::string, QString> signedInUser(std::chrono::seconds ttl = 15min) {
        const std::string id = service.state().with<UserAccounts>(
            [](UserAccounts &a) { return a.add("ann@example.test", "Ann", "pw", 6); });
        return {id, QString::fromStdString(testservice::issueAccessToken(service.state(), id, ttl))};
    }

    TestService service;
    LogCapture log;
    std::function<QString()> savedLocale;
};

} // namespace

TEST_F(GrpcApiClientTest, UnauthorisedOperationsOverTls) {
    auto client = makeClient();

    const HealthResponseModel health = runSync(client->health());
    EXPECT_EQ(health.status, QStringLiteral("ok"));
    EXPECT_EQ(health.version, QStringLiteral("2.4.1"));
    EXPECT_EQ(health.checks.value(QStringLiteral("database")), QStringLiteral("ok"));

    const LegalBundle bundle = runSync(client->getCurrentLegalBundle());
    EXPECT_EQ(bundle.version, QStringLiteral("2024.1"));
    ASSERT_EQ(bundle.documents.size(), 3);
    EXPECT_EQ(bundle.documents[1], (LegalDocument{"privacy", "2", "Privacy policy"}));

    const auto call = service.recorder().last(kHealth);
    ASSERT_TRUE(call);
    EXPECT_FALSE(call->header("authorization"));

    ASSERT_EQ(log.ofKind("REQ").size(), 2);
    ASSERT_EQ(log.ofKind("RES").size(), 2);
    EXPECT_TRUE(log.ofKind("REQ")[0].contains(QStringLiteral("gRPC CheckService.Health CheckService.Health")));
    EXPECT_TRUE(log.ofKind("RES")[1].contains(QStringLiteral("\"bundleId\": \"6f1c2a4e")));
}

TEST_F(GrpcApiClientTest, AuthorisedCallCarriesTheBearerTokenAndATwentySecondDeadline) {
    const auto [userId, token] = signedInUser();
    auto client = makeClient();

    const UserModel user = runSync(client->getCurrentUser(token));
    EXPECT_EQ(user.id.toStdString(), userId);
    EXPECT_EQ(user.email, QStringLiteral("ann@example.test"));
    EXPECT_EQ(user.acl, 6);
    EXPECT_TRUE(user.createdAt);
    EXPECT_EQ(user.avatarId, std::nullopt);

    const auto call = service.recorder().last(kCurrentUser);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->header("authorization"), "Bearer " + token.toStdString());
    ASSERT_TRUE(call->deadline);
    EXPECT_GT(*call->deadline, 19s);
    EXPECT_LE(*call->deadline, 20s);

    // The token never reaches the log.
    EXPECT_FALSE(log.all().contains(token));
}

TEST_F(GrpcApiClientTest, CallOptionsOfTheThreeClasses) {
    auto client = makeClient();
    EXPECT_EQ(client->_defaultOptions().timeout, 20s);
    EXPECT_TRUE(client->_defaultOptions().metadata.isEmpty());
    EXPECT_EQ(client->_mailCallOptions().timeout, 45s);
    EXPECT_TRUE(client->_mailCallOptions().metadata.isEmpty());
    const GrpcCallOptions file = client->_authFileOptions(QStringLiteral("t0k"));
    EXPECT_EQ(file.timeout, 180s);
    ASSERT_EQ(file.metadata.size(), 1);
    EXPECT_EQ(file.metadata[0].first, QByteArrayLiteral("authorization"));
    EXPECT_EQ(file.metadata[0].second, QByteArrayLiteral("Bearer t0k"));
    EXPECT_EQ(client->_authOptions(QStringLiteral("t0k")).timeout, 20s);
    EXPECT_THROW(client->_authFileOptions(QString()), ApiException);
}

TEST_F(GrpcApiClientTest, EmptyTokenSendsNothingAndFailsWith401) {
    auto client = makeClient();
    const ApiException e = failureOf<ApiException>(client->getCurrentUser(QString()));
    EXPECT_EQ(e.httpStatus, 401);
    EXPECT_EQ(e.clientKey, QStringLiteral("auth.unauthorized"));
    EXPECT_EQ(e.message, QStringLiteral("Необходима авторизация"));
    EXPECT_EQ(e.code, std::nullopt);

    EXPECT_EQ(service.recorder().count(kCurrentUser), 0u);
    ASSERT_EQ(log.ofKind("REQ").size(), 1);
    ASSERT_EQ(log.ofKind("ERR").size(), 1);
    EXPECT_TRUE(log.ofKind("ERR")[0].contains(QStringLiteral("auth.unauthorized")));
    EXPECT_TRUE(log.ofKind("RES").isEmpty());
}

TEST_F(GrpcApiClientTest, ErrorInfoReplyBecomesTheApiException) {
    const auto [userId, token] = signedInUser();
    service.faults().failNext(kCurrentUser,
                              testservice::errorStatus(grpc::StatusCode::PERMISSION_DENIED, "blocked",
                                                       AppError{.reason = "20007",
                                                                .http = 403,
                                                                .grpc = std::nullopt,
                                                                .messageEn = "Account blocked",
                                                                .messageRu = "Учётная запись заблокирована",
                                                                .detail = "by admin"}));
    auto client = makeClient();

    const ApiException e = failureOf<ApiException>(client->getCurrentUser(token));
    EXPECT_EQ(e.code, 20007);
    EXPECT_EQ(e.httpStatus, 403);
    EXPECT_EQ(e.grpcCode, 7);
    EXPECT_EQ(e.message, QStringLiteral("Account blocked"));
    ASSERT_TRUE(e.texts);
    EXPECT_EQ(e.texts->size(), 2);
    EXPECT_EQ(e.detail, QStringLiteral("by admin"));
    EXPECT_EQ(e.clientKey, std::nullopt);

    const QStringList responses = log.ofKind("RES");
    ASSERT_EQ(responses.size(), 1);
    EXPECT_TRUE(responses[0].contains(QStringLiteral("[7 PERMISSION_DENIED]")));
    EXPECT_TRUE(responses[0].contains(QStringLiteral("\"error_info\"")));
    EXPECT_TRUE(responses[0].contains(QStringLiteral("\"reason\": \"20007\"")));

    // An expired token, as the service itself reports it.
    const auto [_, expired] = signedInUser(-1min);
    const ApiException ex = failureOf<ApiException>(client->getCurrentUser(expired));
    EXPECT_EQ(ex.code, 20003);
    EXPECT_EQ(ex.httpStatus, 401);
    EXPECT_EQ(ex.grpcCode, 16);
}

TEST_F(GrpcApiClientTest, PassedDeadlineGives408) {
    auto client = makeClient(GrpcClientSettings{.callTimeout = 300ms});
    service.faults().dropNext(kHealth);
    QElapsedTimer timer;
    timer.start();
    const ApiException e = failureOf<ApiException>(client->health());
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(e.httpStatus, 408);
    EXPECT_EQ(e.clientKey, QStringLiteral("common.timeout"));
    EXPECT_EQ(e.grpcCode, 4);
    EXPECT_TRUE(log.ofKind("RES").value(0).contains(QStringLiteral("[4 DEADLINE_EXCEEDED]")));
}

TEST_F(GrpcApiClientTest, UnreachableHostGives503) {
    // A port bound here but never listened on refuses connections, and
    // unlike the port of a stopped service no other process can take it
    // over meanwhile.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    const QString address = QStringLiteral("127.0.0.1:%1").arg(ntohs(addr.sin_port));
    service.stop();
    // The refusal comes at once; the deadline cannot run out first.
    GrpcApiClient client(GrpcChannelFactory::create(address, QByteArray::fromStdString(service.caPem())),
                         GrpcClientSettings{.callTimeout = 60s});
    const ApiException e = failureOf<ApiException>(client.health());
    EXPECT_EQ(e.httpStatus, 503);
    EXPECT_EQ(e.clientKey, QStringLiteral("common.network_error"));
    EXPECT_EQ(e.grpcCode, 14);
}

TEST_F(GrpcApiClientTest, UntrustedServerCertificateIsRefused) {
    // The system roots alone do not include the test service's CA. The
    // handshake that refuses it takes seconds on a busy machine: the deadline
    // cannot run out first.
    GrpcApiClient client(GrpcChannelFactory::create(QString::fromStdString(service.address()),
                                                    GrpcChannelFactory::systemRootsPem()),
                         GrpcClientSettings{.callTimeout = 60s});
    const ApiException e = failureOf<ApiException>(client.health());
    EXPECT_EQ(e.grpcCode, 14);
    EXPECT_EQ(e.clientKey, QStringLiteral("common.network_error"));
    EXPECT_EQ(service.recorder().count(kHealth), 0u);
}

TEST_F(GrpcApiClientTest, EndpointWithAnExtraCaFile) {
    GrpcApiClient client(
        GrpcChannelFactory::endpointMaker(QString::fromStdString(service.address()),
                                          QString::fromStdString(service.caFile())));
    EXPECT_EQ(runSync(client.health()).status, QStringLiteral("ok"));

    EXPECT_THROW(GrpcChannelFactory::endpointMaker(QStringLiteral("127.0.0.1:1"), QStringLiteral("/nonexistent.pem")),
                 std::runtime_error);

    // A CA file without a readable certificate is refused before any channel
    // exists; one whose certificate follows other text and blocks is taken.
    QFile real(QString::fromStdString(service.caFile()));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray cert = real.readAll();
    const struct {
        const char *name;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"plain text", QByteArray("not a certificate\n"), false},
        {"broken body", QByteArray("-----BEGIN CERTIFICATE-----\nAAAA!!\n-----END CERTIFICATE-----\n"), false},
        {"a key alone", QByteArray("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"), false},
        {"after other text", QByteArray("Issuer: test\n-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n") + cert,
         true},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("ca.pem"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        if (c.taken)
            EXPECT_NO_THROW(GrpcChannelFactory::endpointMaker(QString::fromStdString(service.address()), path)());
        else
            EXPECT_THROW(GrpcChannelFactory::endpointMaker(QString::fromStdString(service.address()), path),
                         std::runtime_error);
    }
}

// Without a known bundle file the roots come from the certificate files of
// the usual folders, each file once however many links name it; a channel
// trusting them reaches the service.
TEST_F(GrpcApiClientTest, RootsFromFoldersTakeEachCertificateFileOnce) {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString ca = first.filePath(QStringLiteral("service.pem"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(service.caFile()), ca));
    ASSERT_TRUE(QFile::link(ca, first.filePath(QStringLiteral("1a2b3c4d.crt"))));
    ASSERT_TRUE(QFile::link(ca, second.filePath(QStringLiteral("service.pem"))));
    QFile notes(first.filePath(QStringLiteral("notes.pem")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no certificate here\n");
    notes.close();
    ASSERT_TRUE(QFile::copy(ca, first.filePath(QStringLiteral("service.txt"))));

    const QByteArray roots = GrpcChannelFactory::rootsFromFolders(
        {first.path(), second.path(), QStringLiteral("/nonexistent-folder")});
    EXPECT_EQ(roots.count("-----BEGIN CERTIFICATE-----"), 1);
    GrpcApiClient client(GrpcChannelFactory::create(QString::fromStdString(service.address()), roots),
                         GrpcClientSettings{.callTimeout = 30s});
    EXPECT_EQ(runSync(client.health()).status, QStringLiteral("ok"));
}

// The maker's first channel is made ahead and asked to connect there (so
// its TLS context is built off the caller's thread), right after it is
// handed over; the next is new.
TEST_F(GrpcApiClientTest, MakerFirstChannelComesAheadAndConnecting) {
    const GrpcChannelMaker make = GrpcChannelFactory::endpointMaker(QString::fromStdString(service.address()),
                                                                    QString::fromStdString(service.caFile()));
    const std::shared_ptr<grpc::Channel> first = make();
    // Nobody here asks it to connect: it leaves idle on its own.
    EXPECT_TRUE(first->GetState(false) != GRPC_CHANNEL_IDLE ||
                first->WaitForStateChange(GRPC_CHANNEL_IDLE, std::chrono::system_clock::now() + std::chrono::seconds(30)));
    const std::shared_ptr<grpc::Channel> second = make();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetState(false), GRPC_CHANNEL_IDLE);
}

TEST_F(GrpcApiClientTest, ReplyConversionFailureAfterALoggedResponse) {
    service.state().with<testservice::LegalState>([](auto &s) { s.bundle.set_publishedat(""); });
    auto client = makeClient();
    EXPECT_THROW(runSync(client->getCurrentLegalBundle()), FormatException);
    ASSERT_EQ(log.ofKind("RES").size(), 1);
    const QStringList lines = log.ofKind("RES")[0].split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(1), QStringLiteral("gRPC LegalService.GetCurrentBundle LegalService.GetCurrentBundle"))
        << "a successful reply, without a status";
    EXPECT_TRUE(log.ofKind("ERR").isEmpty());
}

TEST_F(GrpcApiClientTest, CallsRunTogetherAndResumeOnTheUiThread) {
    const auto [userId, token] = signedInUser();
    // The three answers are held until all three calls have come: they run
    // together, not one after another.
    const auto gate = service.faults().holdNext("", 3);
    auto client = makeClient();

    QThread *const ui = QCoreApplication::instance()->thread();
    int resumedOnUi = 0;
    auto health = [&]() -> QCoro::Task<QString> {
        auto call = client->health();
        const auto h = co_await std::move(call);
        resumedOnUi += QThread::currentThread() == ui;
        co_return h.version;
    };
    auto user = [&]() -> QCoro::Task<QString> {
        auto call = client->getCurrentUser(token);
        const auto u = co_await std::move(call);
        resumedOnUi += QThread::currentThread() == ui;
        co_return u.email;
    };
    auto legal = [&]() -> QCoro::Task<QString> {
        auto call = client->getCurrentLegalBundle();
        const auto b = co_await std::move(call);
        resumedOnUi += QThread::currentThread() == ui;
        co_return b.version;
    };
    auto all = [&]() -> QCoro::Task<QStringList> {
        auto a = health();
        auto b = user();
        auto c = legal();
        QStringList out;
        out << co_await std::move(a);
        out << co_await std::move(b);
        out << co_await std::move(c);
        co_return out;
    };

    auto calls = all();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate->held() == 3; }, morlan::test::kWaitMs)) << gate->held();
    EXPECT_EQ(client->callsOut(), 3);
    gate->open();
    EXPECT_EQ(runSync(std::move(calls)), (QStringList{"2.4.1", "ann@example.test", "2024.1"}));
    EXPECT_EQ(resumedOnUi, 3);
    EXPECT_EQ(client->callsOut(), 0);
}

// A call counts as out until its outcome is back with its caller, a failure
// as much as a reply; one that fails before it is sent never counts.
TEST_F(GrpcApiClientTest, ACallCountsAsOutUntilItsFailureIsHandedBack) {
    const auto gate = service.faults().holdNext(kHealth, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    auto client = makeClient();
    auto call = client->health();
    bool failed = false;
    auto run = [](QCoro::Task<HealthResponseModel> c, bool *out) -> QCoro::Task<void> {
        try {
            co_await std::move(c);
        } catch (const ApiException &) {
            *out = true;
        }
    }(std::move(call), &failed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, morlan::test::kWaitMs));
    EXPECT_EQ(client->callsOut(), 1);
    gate->open();
    runSync(std::move(run));
    EXPECT_TRUE(failed);
    EXPECT_EQ(client->callsOut(), 0);
    (void)failureOf<ApiException>(client->getCurrentUser(QString()));
    EXPECT_EQ(client->callsOut(), 0);
}

// An old channel is replaced between calls by one made and set connecting
// on another thread, never on the thread of the calls; until the new one is
// ready the old one serves.
TEST_F(GrpcApiClientTest, OldConnectionsAreReplacedByChannelsMadeAhead) {
    struct Made {
        std::weak_ptr<grpc::Channel> channel;
        std::thread::id thread;
    };
    std::mutex mutex;
    std::vector<Made> made;
    const QString address = QString::fromStdString(service.address());
    const QByteArray ca = QByteArray::fromStdString(service.caPem());
    auto now = std::chrono::steady_clock::time_point{};
    GrpcApiClient client(
        GrpcChannelMaker([&] {
            auto channel = GrpcChannelFactory::create(address, ca);
            std::lock_guard lock(mutex);
            made.push_back({channel, std::this_thread::get_id()});
            return channel;
        }),
        GrpcClientSettings{.connectionLifetime = 300ms, .renewalLead = 100ms, .clock = [&] { return now; }});
    auto madeCount = [&] {
        std::lock_guard lock(mutex);
        return made.size();
    };
    // Calls until the channel made `index`-th is gone from the client (no
    // call in flight holds it then).
    auto callUntilReplaced = [&](size_t index) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < morlan::test::kWaitMs) {
            runSync(client.health());
            std::lock_guard lock(mutex);
            if (made.size() > index + 1 && made[index].channel.expired())
                return true;
        }
        return false;
    };
    ASSERT_EQ(madeCount(), 1u);
    runSync(client.health());
    now += 199ms;
    runSync(client.health());
    EXPECT_EQ(madeCount(), 1u);

    // Within the lead: the replacement is started, the old channel serves.
    now += 1ms;
    runSync(client.health());
    now += 100ms;
    ASSERT_TRUE(callUntilReplaced(0));

    // No call within the lead of the second channel: the first call after
    // its lifetime starts the replacement and still goes out on it.
    now += 1s;
    ASSERT_TRUE(callUntilReplaced(1));

    EXPECT_EQ(madeCount(), 3u);
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_NE(made[i].thread, std::this_thread::get_id()) << "channel " << i << " made on the calling thread";
}

TEST(GrpcApiClientLogging, SecretsAndBytesNeverReachTheLog) {
    LogCapture log;
    for (const std::string& password : {std::string(), std::string("x"), std::string("correct horse battery staple")}) {
        morlan::LoginRequest login;
        login.set_email("ann@example.test");
        login.set_password(password);
        NetworkDebugLogStore::instance().logRequest(QStringLiteral("AuthService.Login"),
                                                    QStringLiteral("AuthService.Login"),
                                                    GrpcApiClient::_requestLogPayload(login));
        const QString entry = log.entries.last();
        EXPECT_TRUE(entry.contains(QStringLiteral("\"password\": \"********\""))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(QStringLiteral("ann@example.test")));
        if (password.size() > 1) {
            EXPECT_FALSE(entry.contains(QString::fromStdString(password)));
        }
    }

    morlan::UploadAvatarRequest avatar;
    avatar.set_filename("me.png");
    avatar.set_data(std::string(5000, 'Q'));
    const QVariantMap payload = GrpcApiClient::_requestLogPayload(avatar).toMap();
    EXPECT_EQ(payload.value("data").toString(), QStringLiteral("<bytes: 5000>"));

    morlan::ChangePasswordRequest change;
    change.set_oldpassword("old-secret");
    change.set_newpassword("new-secret");
    const QString text = LogRedaction::toText(GrpcApiClient::_requestLogPayload(change));
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));

    // Other requests go out in their JSON form, bytes summarised.
    morlan::AvatarContentResponse content;
    content.set_filename("me.png");
    content.set_data(std::string(10, '\0'));
    const QVariantMap reply = GrpcApiClient::_toLoggable(content).toMap();
    EXPECT_EQ(reply.value("filename").toString(), QStringLiteral("me.png"));
    EXPECT_EQ(reply.value("data").toString(), QStringLiteral("<bytes: 10>"));
    EXPECT_FALSE(reply.contains("contentType")) << "unset fields are left out";
}
