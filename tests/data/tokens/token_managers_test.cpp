// Token storage, the token managers and the expiry of access tokens.

#include "data/tokens/token_storage_in_memory.h"
#include "data/tokens/token_storage_io.h"
#include "data/tokens/auth_token_manager.h"
#include "data/tokens/jwt_access.h"
#include "data/tokens/ws_token_manager.h"

#include "support/coro.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

// Checks how the expiry of an access token is read, how token pairs move between memory and
// storage, and how the credential store is used. Tokens are built here by hand, and the in-memory
// storage lets a test preset entries, count reads, delay them or make them fail. AuthTokenManager
// holds the user's pair and also the workspace pair that WsTokenManager saves through it, but only
// the user's pair comes back from storage after a restart. The keyring test starts this same
// program again as a child, and an environment variable tells the two roles apart.
QString b64(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Joins header, payload and signature with dots. The signature is just an encoded word, which is
// enough here because the expiry is read without verifying it.
QString tokenWithPayload(const QByteArray &payload) {
    return b64(R"({"alg":"HS256","typ":"JWT"})") + '.' + b64(payload) + '.' + b64("signature");
}

// The expiry is given in whole seconds since the epoch, as the exp claim holds it, while the
// expectations below are in milliseconds.
QString tokenExpiringAt(qint64 epochSeconds) {
    return tokenWithPayload("{\"sub\":\"u1\",\"exp\":" + QByteArray::number(epochSeconds) + "}");
}

// The storage keeps the two halves of a pair under separate keys, so a test can set one without
// the other.
const QString kAccessKey = QStringLiteral("morlan_access_token");
const QString kRefreshKey = QStringLiteral("morlan_refresh_token");

} // namespace

TEST(JwtAccess, ReadsTheExpiry) {
    struct Case {
        const char *name;
        QString token;
        // No value means that the token yields no expiry.
        std::optional<qint64> expiryMs;
    };
    // The fraction is dropped before seconds become milliseconds: 1.9 becomes 1 and then 1000, not
    // 1900, and -1.9 becomes -1000, not -2000. An exp given as text is not converted, even if it
    // holds digits.
    const std::vector<Case> cases = {
        {"integer exp", tokenExpiringAt(1'700'000'000), 1'700'000'000'000},
        {"fraction truncated", tokenWithPayload(R"({"exp":1.9})"), 1000},
        {"negative fraction truncated toward zero", tokenWithPayload(R"({"exp":-1.9})"), -1000},
        {"payload with padding-free length 2 mod 4", tokenWithPayload(R"({"exp":7})"), 7000},
        {"two parts are enough", b64("{}") + '.' + b64(R"({"exp":5})"), 5000},
        {"exp as a string", tokenWithPayload(R"({"exp":"1700000000"})"), std::nullopt},
        {"no exp", tokenWithPayload(R"({"sub":"u1"})"), std::nullopt},
        {"one part", b64(R"({"exp":5})"), std::nullopt},
        {"payload not base64url", QStringLiteral("a.b*c!.d"), std::nullopt},
        {"payload not JSON", tokenWithPayload("not json"), std::nullopt},
        {"payload a JSON array", tokenWithPayload("[1,2]"), std::nullopt},
        {"payload not UTF-8", tokenWithPayload("{\"exp\":5,\"n\":\"\xff\xfe\"}"), std::nullopt},
        {"exp out of range", tokenWithPayload(R"({"exp":1e300})"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto expiry = JwtAccess::expiryUtc(c.token);
        // This has to be an ASSERT, because the block below reads the expected value as soon as an
        // expiry was found.
        ASSERT_EQ(expiry.has_value(), c.expiryMs.has_value());
        if (expiry) {
            EXPECT_EQ(expiry->toMSecsSinceEpoch(), *c.expiryMs);
            EXPECT_EQ(expiry->timeSpec(), Qt::UTC);
        }
    }
}

TEST(JwtAccess, CountsAsExpiredFiveSecondsEarly) {
    // These checks use the real clock, so they stay a second away from the limit on either side: 4
    // seconds left is expired, 6 is not.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_TRUE(JwtAccess::isExpired(tokenExpiringAt(now + 4)));
    EXPECT_FALSE(JwtAccess::isExpired(tokenExpiringAt(now + 6)));
    EXPECT_TRUE(JwtAccess::isExpired(tokenExpiringAt(now - 60)));

    // A fixed time allows the exact limit to be checked: 1000005 minus 5 seconds is 1000000, equal
    // to the given time, and equal already counts as expired.
    const QDateTime fixedNow = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    EXPECT_TRUE(JwtAccess::isExpired(tokenExpiringAt(1'000'005), fixedNow));
    // The exp is cut to 1000005, so the limit is again 1000000.000. The time passed is one
    // millisecond before it, and the token is still valid.
    EXPECT_FALSE(JwtAccess::isExpired(tokenWithPayload(R"({"exp":1000005.001})"), fixedNow.addMSecs(-1)));

    // A token whose expiry cannot be read counts as not expired, so a false result does not prove
    // that the token is well formed.
    EXPECT_FALSE(JwtAccess::isExpired(QString()));
    EXPECT_FALSE(JwtAccess::isExpired(QStringLiteral("not-a-jwt")));
    EXPECT_FALSE(JwtAccess::isExpired(tokenWithPayload(R"({"exp":"soon"})")));
}

TEST(TokenStorage, ReadsAPairOnlyWhenBothEntriesAreSet) {
    InMemoryTokenStorage storage;
    storage.entries.insert(kAccessKey, QStringLiteral("a1"));
    EXPECT_EQ(runSync(storage.read()), std::nullopt);

    // An empty refresh token is treated like a missing one, so half a pair is never returned here.
    storage.entries.insert(kRefreshKey, QString());
    EXPECT_EQ(runSync(storage.read()), std::nullopt);

    storage.entries.insert(kRefreshKey, QStringLiteral("r1"));
    EXPECT_EQ(runSync(storage.read()), (TokenPairModel{"a1", "r1"}));

    runSync(storage.clear());
    EXPECT_TRUE(storage.entries.isEmpty());
}

TEST(AuthTokenManager, LoadsSavesAndClears) {
    auto storage = std::make_shared<InMemoryTokenStorage>();
    storage->entries.insert(kAccessKey, QStringLiteral("a1")); // refresh entry missing
    AuthTokenManager manager(storage);

    EXPECT_EQ(runSync(manager.load()), std::nullopt);
    // Only growth of the counter is checked, which leaves open how many reads one load takes.
    const int readsAfterFirst = storage->reads;
    EXPECT_EQ(runSync(manager.load()), std::nullopt);
    EXPECT_GT(storage->reads, readsAfterFirst) << "without a stored pair every load reads again";

    // Saving fills both the storage and the cached pair, so the next load has no need to read.
    runSync(manager.save(TokenPair{"a2", "r2"}));
    EXPECT_EQ(storage->entries.value(kAccessKey), QStringLiteral("a2"));
    EXPECT_EQ(storage->entries.value(kRefreshKey), QStringLiteral("r2"));

    const int readsBefore = storage->reads;
    EXPECT_EQ(runSync(manager.load()), (TokenPair{"a2", "r2"}));
    EXPECT_EQ(manager.cached(), (TokenPair{"a2", "r2"})) << "loading leaves the cached pair in place";
    EXPECT_EQ(storage->reads, readsBefore) << "a cached pair is returned without reading";

    // The workspace pair lives in the manager passed in: what ws saves is visible through
    // manager.wsModel().
    WsTokenManager ws(manager);
    ws.save(TokenPair{"wa", "wr"});
    EXPECT_EQ(manager.wsModel(), (TokenPairModel{"wa", "wr"}));
    EXPECT_EQ(ws.cachedModel(), (TokenPairModel{"wa", "wr"}));

    // Clearing the user's manager drops the workspace pair as well, without a call to ws.clear().
    runSync(manager.clear());
    EXPECT_EQ(manager.cached(), std::nullopt);
    EXPECT_EQ(ws.cached(), std::nullopt);
    EXPECT_TRUE(storage->entries.isEmpty());
}

TEST(AuthTokenManager, APairSavedWhileLoadingIsNotOverwritten) {
    auto storage = std::make_shared<InMemoryTokenStorage>();
    storage->entries.insert(kAccessKey, QStringLiteral("old-a"));
    storage->entries.insert(kRefreshKey, QStringLiteral("old-r"));
    // The delay keeps the load waiting on storage long enough for the save to overtake it.
    storage->readDelay = std::chrono::milliseconds(50);
    AuthTokenManager manager(storage);

    auto both = [&]() -> QCoro::Task<std::optional<TokenPair>> {
        // A QCoro task starts running when it is called, so the load is already under way with the
        // old pair stored when the save begins.
        auto loading = manager.load();
        auto saving = manager.save(TokenPair{"new-a", "new-r"});
        // The save is awaited first, so the new pair is in place before the load's result is
        // looked at. The load must then give the new pair and leave it cached, instead of putting
        // back old-a and old-r.
        co_await std::move(saving);
        const std::optional<TokenPair> loaded = co_await std::move(loading);
        co_return loaded;
    };
    // The lambda captures by reference and its coroutine uses those captures after suspending, so
    // the lambda has to outlive the run. Blocking in runSync ensures that.
    const std::optional<TokenPair> loaded = runSync(both());
    EXPECT_EQ(loaded, (TokenPair{"new-a", "new-r"}));
    EXPECT_EQ(manager.cached(), (TokenPair{"new-a", "new-r"}));
}

TEST(AuthTokenManager, WorkspacePairDoesNotSurviveARestart) {
    auto storage = std::make_shared<InMemoryTokenStorage>();
    {
        AuthTokenManager manager(storage);
        WsTokenManager ws(manager);
        runSync(manager.save(TokenPair{"a", "r"}));
        ws.save(TokenPair{"wa", "wr"});
        // Clearing the workspace pair leaves the user's pair alone, the opposite of clearing the
        // user's manager.
        ws.clear();
        EXPECT_EQ(ws.cached(), std::nullopt);
        EXPECT_EQ(manager.cached(), (TokenPair{"a", "r"}));
        // The pair is saved again so that there is one to lose when the managers go out of scope;
        // otherwise the check after the restart would prove nothing.
        ws.save(TokenPair{"wa", "wr"});
    }
    // A new manager over the same storage plays the restarted program: the user's pair is loaded
    // from storage, while the workspace pair is gone.
    AuthTokenManager restarted(storage);
    WsTokenManager ws(restarted);
    EXPECT_EQ(ws.cached(), std::nullopt);
    EXPECT_EQ(runSync(restarted.load()), (TokenPair{"a", "r"}));
}

TEST(AuthTokenManager, StorageFailuresReachTheCallerAfterMemoryIsUpdated) {
    auto storage = std::make_shared<InMemoryTokenStorage>();
    AuthTokenManager manager(storage);
    WsTokenManager ws(manager);
    storage->failWith = QStringLiteral("store locked");

    // The exception does not undo the change in memory. After a failed save the new pair is still
    // used for this run, so a caller must not take the exception to mean that the old state is
    // back.
    EXPECT_THROW(runSync(manager.save(TokenPair{"a", "r"})), TokenStorageException);
    EXPECT_EQ(manager.cached(), (TokenPair{"a", "r"}));

    ws.save(TokenPair{"wa", "wr"});
    // Clearing follows the same rule: both pairs are gone from memory although the storage
    // refused.
    EXPECT_THROW(runSync(manager.clear()), TokenStorageException);
    EXPECT_EQ(manager.cached(), std::nullopt);
    EXPECT_EQ(ws.cached(), std::nullopt);

    // The load reaches the failing storage only because memory is empty now; a cached pair would
    // be returned without reading.
    EXPECT_THROW(runSync(manager.load()), TokenStorageException);
}

// The OS credential store through qtkeychain. The round trip runs in a child
// of this test under its own session bus with gnome-keyring's Secret Service
// and a throw-away HOME, so no user keyring is touched.
TEST(IoTokenStorage, RoundTripInTheSecretService) {
    // This branch is the child's part and does the real round trip. A skip in here is printed to
    // the output, where the parent finds it and skips too.
    if (qEnvironmentVariableIsSet("MORLAN_KEYRING_CHILD")) {
        if (qEnvironmentVariableIsSet("MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE"))
            GTEST_SKIP() << "no Secret Service could be started: "
                         << qEnvironmentVariable("MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE").toStdString();
        IoTokenStorage storage(QStringLiteral("ru.morlan.client.tests"));
        // Clearing first makes the empty read below independent of what the store held before.
        runSync(storage.clear());
        EXPECT_EQ(runSync(storage.read()), std::nullopt);
        runSync(storage.save(TokenPairModel{"access-1", "refresh-1"}));
        EXPECT_EQ(runSync(storage.read()), (TokenPairModel{"access-1", "refresh-1"}));
        runSync(storage.clear());
        EXPECT_EQ(runSync(storage.read()), std::nullopt);
        // Without this check the round trip would also pass when the pair was merely kept in
        // memory.
        EXPECT_FALSE(storage.inMemoryOnly());
        // Returning here keeps the child from starting a child of its own.
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-run-session and gnome-keyring-daemon are needed";

    // The wrapper runs the child with its own home and an unlocked keyring
    // that never prompts.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MORLAN_KEYRING_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Both output streams are merged, so that a failure message of the parent shows everything the
    // child wrote.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The double dash ends the options of dbus-run-session. The shell script then receives this
    // program and a filter that limits the child to this one test, so the filter has to follow any
    // renaming of the test.
    child.start(QStringLiteral("dbus-run-session"),
                {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral(MORLAN_WITH_SECRET_SERVICE),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=IoTokenStorage.RoundTripInTheSecretService")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the exit code alone cannot tell a skip from a pass.
    if (output.contains("[  SKIPPED ] 1 test"))
        GTEST_SKIP() << output.toStdString();
    // A filter that matches no test would exit with 0 as well, but then the summary says 0 tests
    // and this check fails.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Without a credential store the pair is not written to a plaintext file:
// the store refuses, and the storage keeps the pair in memory for the run.
TEST(IoTokenStorage, WithoutACredentialStoreKeepsThePairInMemory) {
    // With a session bus present a credential store might accept the pair, and the fallback to
    // memory would not be reached.
    if (qEnvironmentVariableIsSet("MORLAN_KEYRING_CHILD") || qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is present";
    IoTokenStorage storage(QStringLiteral("ru.morlan.client.tests"));
    runSync(storage.save(TokenPairModel{"a", "r"}));
    // The flag is checked after the save, when the refusal of the store has been met. The pair can
    // still be read and cleared through the same object.
    EXPECT_TRUE(storage.inMemoryOnly());
    EXPECT_EQ(runSync(storage.read()), (TokenPairModel{"a", "r"}));
    runSync(storage.clear());
    EXPECT_EQ(runSync(storage.read()), std::nullopt);
}
