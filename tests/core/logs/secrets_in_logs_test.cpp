#include "core/logs/network_debug_log_store.h"
#include "core/logs/support_log_archive.h"
#include "core/logs/support_log_files.h"
#include "core/errors/api_exception.h"
#include "core/messages/app_tooltip_notifier.h"
#include "support/zip_reader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every secret the client may carry, planted in the payloads of the calls
// that carry it. None of them may reach a support log file or the archive.
const QStringList kSecrets = {
    QStringLiteral("Pl4nted-Passw0rd"),
    QStringLiteral("planted-access-token-value"),
    QStringLiteral("planted-refresh-token-value"),
    QStringLiteral("PLANTED-OAUTH-CODE"),
    QStringLiteral("PLANTED-OAUTH-STATE"),
    QStringLiteral("PLANTED-VERIFY-CODE"),
    QStringLiteral("planted-invite-token"),
    QStringLiteral("planted-listed-invite-token"),
    QStringLiteral("planted-confirmation-token"),
    QStringLiteral("PlantedBearerValue"),
    QStringLiteral("eyJplantedheader.eyJplantedpayload.plantedsignature1"),
    QStringLiteral("918273645"),
    QStringLiteral("PLANTED-WORKBOOK-BYTES"),
    QStringLiteral("planted-snackbar-password"),
    QStringLiteral("PLANTED-OAUTH-PENDING"),
};

// A folder that outlives the run, so a person can read what was written;
// one per build folder, so parallel builds do not share it.
QString keptFolder() {
    const QByteArray build =
        QCryptographicHash::hash(QCoreApplication::applicationDirPath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("morlan-core-tests/support-log-") +
                                           QString::fromLatin1(build.left(8)));
}

void logEverySecret() {
    NetworkDebugLogStore &log = NetworkDebugLogStore::instance();
    const QString login = QStringLiteral("AuthService.Login");
    log.logRequest(login, login, QVariantMap{{"email", "user@example.com"}, {"password", kSecrets[0]}});
    log.logResponse(login, login, QVariantMap{{"accessToken", kSecrets[1]}, {"refreshToken", kSecrets[2]}});
    const QString start = QStringLiteral("AuthService.OAuthStart");
    log.logResponse(start, start,
                    QVariantMap{{"authorizeUrl", QString(QStringLiteral("https://oauth.example/authorize?client_id=morlan&state=") +
                                                             kSecrets[4])},
                                {"state", kSecrets[4]}});
    const QString complete = QStringLiteral("AuthService.OAuthComplete");
    log.logRequest(complete, complete,
                   QVariantMap{{"provider", "yandex"}, {"code", kSecrets[3]}, {"state", kSecrets[4]}});
    log.logResponse(complete, complete, QVariantMap{{"needsLegal", true}, {"pendingId", kSecrets[14]}});
    log.logRequest(complete, complete, QVariantMap{{"provider", "yandex"}, {"pendingId", kSecrets[14]}});
    const QString verify = QStringLiteral("AuthService.VerifyEmail");
    log.logRequest(verify, verify, QVariantMap{{"email", "user@example.com"}, {"code", kSecrets[5]}});
    const QString byInvite = QStringLiteral("WorkspaceService.ConnectByInvite");
    log.logRequest(byInvite, byInvite, QVariantMap{{"inviteToken", kSecrets[6]}});
    const QString invites = QStringLiteral("WorkspaceService.ListInvites");
    log.logResponse(invites, invites,
                    QVariantMap{{"items", QVariantList{QVariantMap{{"id", "i1"}, {"token", kSecrets[7]}}}}});
    const QString pay = QStringLiteral("BillingService.CreateYooKassaPayment");
    log.logResponse(pay, pay, QVariantMap{{"paymentId", "p1"}, {"confirmationToken", kSecrets[8]}});
    log.logError(QString(QStringLiteral("call failed with authorization: Bearer ") + kSecrets[9]),
                 QStringLiteral("REFRESH_TOKEN_START"), QStringLiteral("/auth/refresh"), QStringLiteral("AUTH"),
                 QStringLiteral("token was ") + kSecrets[10]);
    const QString setPassword = QStringLiteral("RootService.SetUserPassword");
    log.logRequest(setPassword, setPassword, QVariantMap{{"userId", "u1"}, {"newPassword", 918273645}});
    QByteArray workbook;
    for (int i = 0; i < 100; ++i)
        workbook += QByteArrayLiteral("PLANTED-WORKBOOK-BYTES");
    const QString convert = QStringLiteral("VesperService.Convert");
    log.logResponse(convert, convert,
                    QVariantMap{{"result", QVariantMap{{"fileName", "out.xlsx"}, {"xlsxData", workbook}}}});
    AppTooltipNotifier::instance().showErrorText(QStringLiteral("login failed, password=") + kSecrets[13]);
    AppTooltipNotifier::instance().showErrorFromException(
        ApiException(401, 20003, 16, QStringLiteral("Session expired"), std::nullopt,
                     QStringLiteral("token ") + kSecrets[10]));
}

TEST(SecretsInLogs, NoPlantedSecretReachesTheLogFilesOrTheArchive) {
    QDir(keptFolder()).removeRecursively();
    SupportLogFiles::setDirectory(keptFolder());
    logEverySecret();
    SupportLogFiles::flush().waitForFinished();

    const QList<NamedFile> files = readSupportLogFiles();
    ASSERT_FALSE(files.isEmpty());
    QByteArray written;
    for (const NamedFile &f : files)
        written += f.bytes;
    // The entries are there, only their secrets are not.
    EXPECT_TRUE(written.contains("user@example.com"));
    EXPECT_TRUE(written.contains("\"password\": \"********\""));
    EXPECT_TRUE(written.contains("<bytes: 2200>"));
    EXPECT_TRUE(written.contains("server.20003"));

    const SupportLogArchive archive = buildSupportLogArchive(keptFolder(), SupportLogFiles::now(), QStringLiteral("1.0"));
    QFile out(QDir(keptFolder()).filePath(archive.fileName));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(archive.bytes);
    out.close();
    const auto zip = morlan::test::readZipWithPython(archive.bytes);
    ASSERT_EQ(zip.names.size(), files.size() + 1);
    QString unpacked;
    for (const QString &name : zip.names)
        unpacked += zip.texts.value(name).toString();
    EXPECT_TRUE(unpacked.contains(QLatin1String("user@example.com")));

    for (const QString &secret : kSecrets) {
        EXPECT_FALSE(written.contains(secret.toUtf8())) << "in a log file: " << secret.toStdString();
        EXPECT_FALSE(unpacked.contains(secret)) << "in the archive: " << secret.toStdString();
    }
    SupportLogFiles::setDirectory({});
    std::cout << "Support log and archive kept in " << keptFolder().toStdString() << std::endl;
}

} // namespace
