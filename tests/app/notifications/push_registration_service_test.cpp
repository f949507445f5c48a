// Device registration against the test service: the installation's
// endpoint id, registration with the language, unregistration at sign-out
// while the token still holds.

#include "inbox_fixture.h"

#include "app/push_registration_service.h"
#include "core/storage/local_storage.h"
#include "core/storage/in_memory_secret_store.h"
#include "support/wait.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

class PushRegistrationTest : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        // The folder belongs to this fixture object and is new for each test, so none starts with
        // a stored install id. Secrets stay in memory.
        runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        auto &push = PushRegistrationService::instance();
        push.setUseCasesProvider([this] { return cases; });
        push.setSignedInProvider([this] { return signedIn; });
        push.setLanguageProvider([this] { return language; });
    }

    void TearDown() override {
        auto &push = PushRegistrationService::instance();
        // Taken out first, so that clearing the session has no use cases to call the service with
        // and only resets the shared instance.
        push.setUseCasesProvider({});
        runSync(push.clearSession());
        push.setSignedInProvider({});
        push.setLanguageProvider({});
        // A test may have closed the storage itself, as the one without preferences does.
        if (LocalStorage::isInitialized()) {
            // Pending writes must be out before the temporary folder is removed along with the
            // fixture.
            runSync(LocalStorage::flush());
            LocalStorage::close();
        }
        InboxFixture::TearDown();
    }

    // Returns a copy, so each call is a fresh snapshot that later registrations do not change.
    std::map<std::string, testservice::PushDevice> devices() {
        return service.state().with<testservice::NotificationsState>(
            [](testservice::NotificationsState &s) { return s.devices; });
    }

    QTemporaryDir prefs;
    // Neither English nor Russian, so the first test can see which language is sent in its place.
    QString language = QStringLiteral("de");
};

} // namespace

TEST_F(PushRegistrationTest, FirstSignInCreatesTheEndpointLaterOnesReuseIt) {
    auto &push = PushRegistrationService::instance();
    runSync(push.bindSession());
    const QString endpoint = push.endpoint().value_or(QString());
    // The prefix "desktop:windows:" has 16 characters and the hex part 32, together 48.
    EXPECT_EQ(endpoint.size(), 48);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^desktop:windows:[0-9a-f]{32}$")).match(endpoint).hasMatch())
        << endpoint.toStdString();
    EXPECT_EQ(LocalStorage::getDesktopPushInstallId().value_or(QString()), endpoint);

    // The snapshot is kept in a variable because the reference below points into it; taken from a
    // temporary it would dangle.
    auto listed = devices();
    ASSERT_EQ(listed.size(), 1u);
    const auto &device = listed.begin()->second;
    EXPECT_EQ(device.endpoint, endpoint.toStdString());
    EXPECT_EQ(device.userId, userId);
    EXPECT_EQ(device.platform, "windows");
    EXPECT_EQ(device.version, "1.8.0");
    EXPECT_EQ(device.language, "en"); // any language but Russian goes as English
    // Registering the device does not by itself make push count as active.
    EXPECT_FALSE(push.pushActive());

    runSync(push.clearSession());
    EXPECT_TRUE(devices().empty());
    // The sign-out forgets the endpoint in memory, but the stored install id stays, which is why
    // binding again gives the same one.
    EXPECT_FALSE(push.endpoint());
    runSync(push.bindSession());
    EXPECT_EQ(push.endpoint().value_or(QString()), endpoint);
}

TEST_F(PushRegistrationTest, LanguageSwitchRegistersAgainOnlyWhileSignedIn) {
    auto &push = PushRegistrationService::instance();
    runSync(push.bindSession());
    language = QStringLiteral("ru");
    runSync(push.refreshLanguage());
    // Still one device: registering the same endpoint again updates its entry and adds no second
    // one.
    ASSERT_EQ(devices().size(), 1u);
    EXPECT_EQ(devices().begin()->second.language, "ru");

    signedIn = false;
    language = QStringLiteral("en");
    // Counted before the call, as the registrations made so far stay in the recorder; only the
    // difference matters.
    const std::size_t before = service.recorder().count("/morlan.NotificationsService/RegisterPushDevice");
    runSync(push.refreshLanguage());
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/RegisterPushDevice"), before);
    EXPECT_EQ(devices().begin()->second.language, "ru");
}

// Without open preferences there is no endpoint: nothing is registered, and
// the sign-out that follows sends no unregistration.
TEST_F(PushRegistrationTest, FailedRegistrationIsNotUnregistered) {
    runSync(LocalStorage::flush());
    LocalStorage::close();
    auto &push = PushRegistrationService::instance();
    runSync(push.bindSession());
    EXPECT_FALSE(push.endpoint());
    runSync(push.clearSession());
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/RegisterPushDevice"), 0u);
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/UnregisterPushDevice"), 0u);
}

// A sign-out while the registration is on its way leaves no device behind.
TEST_F(PushRegistrationTest, SessionEndingDuringRegistrationLeavesNoDevice) {
    auto &push = PushRegistrationService::instance();
    // Runs as far as its first suspension and is left there on purpose, so the sign-out on the
    // next line comes in the middle of it.
    auto binding = push.bindSession();
    runSync(push.clearSession());
    // The binding has to finish here, while the fixture it calls into still exists.
    runSync(std::move(binding));
    EXPECT_FALSE(push.endpoint());
    // Polled, since the removal may reach the service after both tasks have ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return devices().empty(); }, kWaitMs));
}

// The user's sign-out unregisters the device before the service ends the
// session and the tokens are cleared; the inbox's later stop finds nothing.
TEST_F(PushRegistrationTest, SignOutUnregistersWhileTheTokenHolds) {
    auto &push = PushRegistrationService::instance();
    runSync(push.bindSession());
    ASSERT_EQ(devices().size(), 1u);

    auto &authService = AuthService::instance();
    // Stands in for the step that ends the session at the service. It uses the fixture's auth
    // object, so it is taken out again right after the sign-out.
    authService.setEndSessionAction([this]() -> QCoro::Task<void> { co_await auth->logout(); });
    runSync(authService.logout());
    authService.setEndSessionAction({});

    // An empty list means the service accepted the unregistration, so it came while the session
    // was still valid.
    EXPECT_TRUE(devices().empty());
    const auto unregister = service.recorder().callsTo("/morlan.NotificationsService/UnregisterPushDevice");
    // Exactly one call: the sign-out does not send the unregistration twice.
    ASSERT_EQ(unregister.size(), 1u);
    EXPECT_FALSE(tokens->cached());
}
