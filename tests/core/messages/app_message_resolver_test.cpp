/*
 * Turns failures of many kinds, and event keys, into a status, a text and a key, and checks them
 * against the good message set in English. The shared resolver takes its texts from the shared
 * catalog and writes to the shared debug log, whose entries are caught in a list here. As these
 * objects outlive a test, SetUp prepares them and TearDown takes everything back.
 */
#include "core/config/app_assets.h"
#include "core/logs/network_debug_log_store.h"
#include "core/errors/platform_exception.h"
#include "core/errors/platform_file_read_exception.h"
#include "support/coro.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_message_resolver.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using morlan::test::runSync;

namespace {

// Must match the resolver's built-in sentence word for word. It is Russian even though the tests
// run in English, because it does not come from the catalog.
const QString kLastResort = QStringLiteral("Что-то пошло не так. Попробуйте позже.");

// Builds a service failure with no gRPC code, translations or detail; a test that needs those
// calls the constructor itself. With a code the resolved key becomes, for example, server.11001;
// without one, clientKey is used if it is not empty.
ApiException api(int http, std::optional<int> code, const QString &message,
                 std::optional<QString> clientKey = std::nullopt) {
    return ApiException(http, code, std::nullopt, message, std::nullopt, std::nullopt, clientKey);
}

class AppMessageResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppAssets::setBaseDir(QStringLiteral(MORLAN_TEST_DATA_DIR "/messages/good"));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(Language::english())));
        // The writer holds the address of this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        NetworkDebugLogStore::instance().setWriter([this](const QString &e) { entries << e; });
    }
    void TearDown() override {
        AppMessageCatalog::instance().clear();
        AppAssets::setBaseDir({});
        NetworkDebugLogStore::instance().setWriter({});
        resolver.setGrpcErrorConverter({});
    }
    AppMessageResolver &resolver = AppMessageResolver::instance();
    QStringList entries;
};

TEST_F(AppMessageResolverTest, ResolvesFailuresByKind) {
    struct Case {
        const char *what;
        // Throws instead of returning an exception, so that the table can also hold a thrown int.
        std::function<void()> raise;
        QString fallbackKey;
        ResolvedAppMessage expected;
    };
    const QString unknown = AppMessageResolver::unknownErrorKey;
    // A service code gives a key such as server.12345 and the service's own text. For a code
    // outside the list HTTP decides the status: 12345 is a warning with 429 or 402 and an error
    // with 500. A blank text is replaced by that of the fallback key, but 20013 has a text of its
    // own. A client key missing from the catalog stays as the key and borrows the fallback's text.
    // An unreadable file or an unknown platform code uses its own key while the fallback is the
    // unknown-error one; a more specific fallback wins.
    const Case cases[] = {
        {"warn code", [] { throw api(400, 11001, "Too many requests at once"); }, unknown,
         {AppMessageStatus::warn, "Too many requests at once", "server.11001"}},
        {"code outside the list, HTTP 429", [] { throw api(429, 12345, "Slow down"); }, unknown,
         {AppMessageStatus::warn, "Slow down", "server.12345"}},
        {"code outside the list, HTTP 402", [] { throw api(402, 12345, "Pay"); }, unknown,
         {AppMessageStatus::warn, "Pay", "server.12345"}},
        {"code outside the list, HTTP 500", [] { throw api(500, 12345, "Broken"); }, unknown,
         {AppMessageStatus::error, "Broken", "server.12345"}},
        {"blank service text", [] { throw api(500, 30000, "  "); }, "common.timeout",
         {AppMessageStatus::error, "The service did not answer in time", "server.30000"}},
        {"code 20013 without text", [] { throw api(400, 20013, ""); }, unknown,
         {AppMessageStatus::error, "The provider did not share an e-mail", "server.20013"}},
        {"client key in the catalog", [] { throw api(0, std::nullopt, "", QStringLiteral("common.timeout")); }, unknown,
         {AppMessageStatus::error, "The service did not answer in time", "common.timeout"}},
        {"client key not in the catalog", [] { throw api(0, std::nullopt, "", QStringLiteral("common.nope")); },
         "auth.oauth.email_required",
         {AppMessageStatus::error, "The provider did not share an e-mail", "common.nope"}},
        {"no client key", [] { throw api(401, std::nullopt, "x", QStringLiteral("")); }, "common.timeout",
         {AppMessageStatus::error, "The service did not answer in time", "common.timeout"}},
        {"unreadable file", [] { throw PlatformFileReadException("denied"); }, unknown,
         {AppMessageStatus::error, "The file cannot be read", "common.file_access_error"}},
        {"unreadable file, own fallback", [] { throw PlatformFileReadException("denied"); }, "common.timeout",
         {AppMessageStatus::error, "The service did not answer in time", "common.timeout"}},
        {"picker failed", [] { throw PlatformException("picker_failed"); }, unknown,
         {AppMessageStatus::error, "The file dialog failed", "documents.picker.failed"}},
        {"picker already open", [] { throw PlatformException("already_active"); }, unknown,
         {AppMessageStatus::error, "The file dialog failed", "documents.picker.failed"}},
        {"not configured", [] { throw PlatformException("not_configured"); }, unknown,
         {AppMessageStatus::error, "Sign-in through this provider is not set up", "auth.oauth.android_not_configured"}},
        {"other platform code", [] { throw PlatformException("weird"); }, unknown,
         {AppMessageStatus::error, "A system function failed", "common.platform_error"}},
        {"other platform code, own fallback", [] { throw PlatformException("weird"); }, "common.timeout",
         {AppMessageStatus::error, "The service did not answer in time", "common.timeout"}},
        {"any other error", [] { throw std::runtime_error("boom"); }, "common.timeout",
         {AppMessageStatus::error, "The service did not answer in time", "common.timeout"}},
        {"not even an exception", [] { throw 42; }, unknown,
         {AppMessageStatus::error, "Something went wrong", "common.unknown_error"}},
    };
    for (const Case &c : cases) {
        std::exception_ptr error;
        try {
            c.raise();
        } catch (...) {
            // Keeps the thrown object alive after the handler ends, so it can be resolved outside
            // it.
            error = std::current_exception();
        }
        const ResolvedAppMessage m = resolver.resolveError(error, c.fallbackKey);
        EXPECT_EQ(m.status, c.expected.status) << c.what;
        EXPECT_EQ(m.text, c.expected.text) << c.what;
        EXPECT_EQ(m.key, c.expected.key) << c.what;
    }
}

TEST_F(AppMessageResolverTest, EmptyCatalogsFallBackToTheFixedSentence) {
    AppMessageCatalog::instance().clear();
    EXPECT_EQ(resolver.resolveError(api(0, std::nullopt, "", QStringLiteral("common.timeout"))).text, kLastResort);
    EXPECT_EQ(resolver.resolveError(std::runtime_error("x")).text, kLastResort);
    // A failure without a text has no catalog left to draw on, whereas the service text in the
    // next check needs none.
    EXPECT_EQ(resolver.resolveError(api(500, 1, "")).text, kLastResort);
    EXPECT_EQ(resolver.resolveError(api(500, 1, "Service text")).text, QStringLiteral("Service text"));
}

TEST_F(AppMessageResolverTest, GrpcFailuresGoThroughTheInstalledConversion) {
    // The converter decides the service code and the HTTP status: gRPC code 8 with the text quota
    // becomes 11000 with 429, so the expected key is server.11000 and the 8 does not show in the
    // result.
    resolver.setGrpcErrorConverter([](const GrpcCallError &e) {
        return ApiException(429, 11000, e.code, QStringLiteral("converted: ") + e.message.value_or(QString()));
    });
    const ResolvedAppMessage m = resolver.resolveError(GrpcCallError(8, QStringLiteral("quota")));
    EXPECT_EQ(m, (ResolvedAppMessage{AppMessageStatus::warn, "converted: quota", QStringLiteral("server.11000")}));
}

TEST_F(AppMessageResolverTest, LogsEachResolutionWithItsDetails) {
    resolver.resolveError(ApiException(401, 20003, 16, "Session expired", QList<AppErrorText>{{"en", "Session expired"}},
                                       QStringLiteral("token invalid")));
    resolver.resolveError(std::runtime_error("disk on fire"), "common.timeout");
    ASSERT_EQ(entries.size(), 2);
    // Only the end is compared, which leaves open what an entry begins with. A field without a
    // value is written as null, as clientKey is here.
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral(
        "\nUI resolveError \n[SERVER] server.20003\n"
        "rule:      server.20003  [SERVER]\n"
        "display:   Session expired\n"
        "code:      20003\n"
        "http:      401\n"
        "grpc:      16\n"
        "clientKey: null\n"
        "detail:    token invalid\n"
        "messages:  [en: Session expired]\n")))
        << entries[0].toStdString();
    // A plain exception has no service fields to list: after the display line comes just its
    // what() text, as raw.
    EXPECT_TRUE(entries[1].endsWith(QStringLiteral(
        "[CLIENT] common.timeout\n"
        "rule:      common.timeout  [CLIENT]\n"
        "display:   The service did not answer in time\n"
        "raw:       disk on fire\n")))
        << entries[1].toStdString();
}

TEST_F(AppMessageResolverTest, ResolvesOnlyVisibleEvents) {
    EXPECT_EQ(resolver.resolveEvent("issues.created"),
              (ResolvedAppMessage{AppMessageStatus::info, "Issue created", QStringLiteral("issues.created")}));
    EXPECT_EQ(resolver.resolveEvent("issues.warned")->status, AppMessageStatus::warn);
    // A hidden event and an unknown key look the same to the caller: both give nothing.
    EXPECT_FALSE(resolver.resolveEvent("issues.hidden"));
    EXPECT_FALSE(resolver.resolveEvent("issues.unknown"));
}

} // namespace
