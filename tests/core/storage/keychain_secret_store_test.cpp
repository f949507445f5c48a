#include "core/storage/keychain_secret_store.h"
#include "support/coro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

using morlan::test::runSync;

namespace {

// Whether any file below the folder holds `needle` (a plaintext fallback
// would have written one).
bool anyFileContains(const QString &folder, const QByteArray &needle) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            return true;
    }
    return false;
}

// With a Secret Service on the session bus (the test runs under
// dbus-run-session with gnome-keyring), secrets round-trip through it.
// Without one, every operation fails. Either way nothing is written in the clear.
TEST(KeychainSecretStore, StoresSecretsOnlyInTheCredentialStore) {
    if (qEnvironmentVariableIsSet("MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE"))
        GTEST_SKIP() << "no Secret Service could be started: "
                     << qEnvironmentVariable("MORLAN_TEST_SECRET_SERVICE_UNAVAILABLE").toStdString();
    KeychainSecretStore store(QStringLiteral("ru.morlan.client.tests"));
    const QString key = QStringLiteral("test_entry_") + QUuid::createUuid().toString(QUuid::Id128);
    const QString secret = QStringLiteral("keychain-secret-") + QUuid::createUuid().toString(QUuid::Id128);
    const bool haveService = qEnvironmentVariableIsSet("MORLAN_TEST_SECRET_SERVICE");

    bool written = false;
    try {
        runSync(store.writeSecret(key, secret));
        written = true;
    } catch (const SecretStoreException &) {
    }
    if (haveService) {
        EXPECT_TRUE(written);
    }
    if (written) {
        EXPECT_EQ(runSync(store.readSecret(key)), secret);
        runSync(store.removeSecret(key));
        EXPECT_EQ(runSync(store.readSecret(key)), std::nullopt);
        runSync(store.removeSecret(key)); // removing an absent entry succeeds
    } else {
        EXPECT_THROW(runSync(store.readSecret(key)), SecretStoreException);
    }
    for (const auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::GenericDataLocation, QStandardPaths::AppDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        EXPECT_FALSE(anyFileContains(folder, secret.toUtf8())) << folder.toStdString();
    }
    EXPECT_FALSE(anyFileContains(QDir::homePath() + QStringLiteral("/.config"), secret.toUtf8()));
}

} // namespace
