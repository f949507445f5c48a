#include "core/logs/support_log_archive.h"
#include "core/logs/support_log_files.h"
#include "core/logs/morlan_log_marker.h"
#include "support/coro.h"
#include "support/zip_reader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QDateTime kNow(QDate(2026, 3, 13), QTime(14, 30), Qt::LocalTime);

TEST(SupportLogArchive, WithoutLogsHoldsClientInfoAndReadme) {
    QTemporaryDir dir;
    const SupportLogArchive archive = buildSupportLogArchive(dir.path(), kNow, QStringLiteral("  "));
    EXPECT_EQ(archive.fileName, QStringLiteral("morlan-logs-20260313.zip"));
    const auto zip = morlan::test::readZipWithPython(archive.bytes);
    EXPECT_EQ(zip.names, (QStringList{"client-info.txt", "README.txt"}));
    EXPECT_EQ(zip.texts.value("client-info.txt").toString(),
              QStringLiteral("app_version: 1.8.0\napp_type: windows\nserver_version: unknown\n"));
    EXPECT_EQ(zip.texts.value("README.txt").toString(),
              QStringLiteral("No application logs were recorded in the last 24 hours.\n"));
    EXPECT_TRUE(zip.crcOk);
}

TEST(SupportLogArchive, PacksTheLogsOfTheLastDayEachMarkedOnce) {
    QTemporaryDir dir;
    writeFile(dir.filePath("support_20260313_14.log"), "REQ now\n\n");
    writeFile(dir.filePath("support_20260313_09.log"), "\xEF\xBB\xBF{morlan=\"1.5.3\"}\nRES marked\n\n");
    writeFile(dir.filePath("support_20260312_14.log"), "too old\n\n");
    writeFile(dir.filePath("notes.txt"), "not a log");

    const SupportLogArchive archive = buildSupportLogArchive(dir.path(), kNow, QStringLiteral(" 2.4.1 "));
    const auto zip = morlan::test::readZipWithPython(archive.bytes);
    EXPECT_EQ(zip.names, (QStringList{"client-info.txt", "support_20260313_09.log", "support_20260313_14.log"}));
    EXPECT_TRUE(zip.texts.value("client-info.txt").toString().endsWith(QLatin1String("server_version: 2.4.1\n")));
    EXPECT_EQ(zip.texts.value("support_20260313_14.log").toString(), QStringLiteral("{morlan=\"1.5.3\"}\nREQ now\n\n"));
    EXPECT_EQ(zip.texts.value("support_20260313_09.log").toString(),
              QStringLiteral("\uFEFF{morlan=\"1.5.3\"}\nRES marked\n\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("support_20260312_14.log")));
}

TEST(SupportLogArchive, PrefixesOnlyUnmarkedLogs) {
    const QList<NamedFile> files = {
        {"plain", "a.LOG"},
        {"{morlan=\"1.5.3\"}\nx", "b.log"},
        {"{morlan=\"9\"}\nother version", "c.log"},
        {"plain", "d.txt"},
    };
    const QList<NamedFile> out = prefixMorlanLogEntries(files);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0].bytes, morlanLogMarkerBytes() + "plain");
    EXPECT_EQ(out[1], files[1]);
    EXPECT_EQ(out[2], files[2]); // already marked, whatever the version
    EXPECT_EQ(out[3], files[3]);
}

TEST(SupportLogArchive, BuildsFromTheConfiguredFolderOffTheUiThread) {
    QTemporaryDir dir;
    SupportLogFiles::setDirectory(dir.path());
    const QDateTime now = QDateTime::currentDateTime();
    writeFile(dir.filePath(SupportLogFiles::fileNameFor(now)), "MSG entry\n\n");
    const SupportLogArchive archive = morlan::test::runSync(buildDailySupportLogZip(QStringLiteral("3.0")));
    SupportLogFiles::setDirectory({});
    EXPECT_EQ(archive.fileName, QStringLiteral("morlan-logs-") + now.toString("yyyyMMdd") + QStringLiteral(".zip"));
    const auto zip = morlan::test::readZipWithPython(archive.bytes);
    EXPECT_EQ(zip.names, (QStringList{"client-info.txt", SupportLogFiles::fileNameFor(now)}));
}

} // namespace
