#include "core/logs/support_log_files.h"
#include "support/read_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using morlan::test::readFile;

namespace {

qint64 micros(const QDate &date, const QTime &time) {
    return QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

void touch(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class SupportLogFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SupportLogFiles::setDirectory(dir.path());
    }
    void TearDown() override {
        SupportLogFiles::flush().waitForFinished();
        SupportLogFiles::setClock({});
        SupportLogFiles::setDirectory({});
    }
    QTemporaryDir dir;
};

TEST_F(SupportLogFilesTest, EntriesLandInTheFileOfTheHourTheyWereLoggedInAndInOrder) {
    const QDate day(2026, 3, 13);
    qint64 now = micros(day, QTime(23, 59, 59, 900));
    SupportLogFiles::setClock([&] { return now; });
    appendSupportLogLine(QStringLiteral("first"));
    appendSupportLogLine(QStringLiteral("second\nwith two lines"));
    now = micros(day.addDays(1), QTime(0, 0, 0, 100));
    appendSupportLogLine(QStringLiteral("third"));
    SupportLogFiles::flush().waitForFinished();

    EXPECT_EQ(readFile(dir.filePath("support_20260313_23.log")),
              QByteArray("first\n\nsecond\nwith two lines\n\n"));
    EXPECT_EQ(readFile(dir.filePath("support_20260314_00.log")), QByteArray("third\n\n"));
}

TEST_F(SupportLogFilesTest, PruningKeepsTheLastDayAndOnlyTouchesSupportFiles) {
    const QDate day(2026, 3, 13);
    struct Case {
        const char *name;
        bool kept;
        bool readBack;
    };
    const Case cases[] = {
        {"support_20260312_11.log", false, false}, // older than a day
        {"support_20260312_12.log", false, false}, // its hour is exactly 24 h and 30 min back
        {"support_20260312_13.log", true, true},   // within the last 24 hours
        {"support_20260313_12.log", true, true},
        {"support_notadate.log", true, true},      // never pruned, still read back
        {"support_20261399_25.log", true, true},   // not a valid date and hour
        {"other.txt", true, false},
        {"support_20260312_10.txt", true, false},
    };
    for (const Case &c : cases)
        touch(dir.filePath(QString::fromLatin1(c.name)));
    QDir(dir.path()).mkdir(QStringLiteral("support_20200101_00.log")); // a folder, not a file
    QFile::link(dir.filePath("other.txt"), dir.filePath("support_20260313_11.log")); // not a plain file

    const QList<NamedFile> files = SupportLogFiles::readFrom(dir.path(), QDateTime(day, QTime(12, 30), Qt::LocalTime));

    QStringList expected;
    for (const Case &c : cases) {
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(c.name))), c.kept) << c.name;
        if (c.readBack)
            expected << QString::fromLatin1(c.name);
    }
    expected.sort();
    QStringList names;
    for (const NamedFile &f : files) {
        names << f.name;
        EXPECT_EQ(f.bytes, QByteArray("x"));
    }
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(QDir(dir.filePath("support_20200101_00.log")).exists());
}

TEST_F(SupportLogFilesTest, AnAppendPrunesExpiredFiles) {
    touch(dir.filePath("support_20260312_09.log"));
    SupportLogFiles::setClock([] { return micros(QDate(2026, 3, 13), QTime(10, 0)); });
    appendSupportLogLine(QStringLiteral("entry"));
    SupportLogFiles::flush().waitForFinished();
    EXPECT_FALSE(QFile::exists(dir.filePath("support_20260312_09.log")));
    EXPECT_TRUE(QFile::exists(dir.filePath("support_20260313_10.log")));
}

TEST_F(SupportLogFilesTest, AFailedWriteLosesOnlyItsEntry) {
    touch(dir.filePath("blocker"));
    SupportLogFiles::setDirectory(dir.filePath("blocker/sub")); // cannot be created
    SupportLogFiles::setClock([] { return micros(QDate(2026, 3, 13), QTime(10, 0)); });
    appendSupportLogLine(QStringLiteral("lost"));
    SupportLogFiles::setDirectory(dir.path());
    appendSupportLogLine(QStringLiteral("kept"));
    SupportLogFiles::flush().waitForFinished();
    EXPECT_EQ(readFile(dir.filePath("support_20260313_10.log")), QByteArray("kept\n\n"));
    EXPECT_TRUE(SupportLogFiles::readFrom(dir.filePath("missing"), QDateTime::currentDateTime()).isEmpty());
}

TEST(SupportLogFileNames, NameAndHourOfAFile) {
    EXPECT_EQ(SupportLogFiles::fileNameFor(QDateTime(QDate(2026, 3, 13), QTime(14, 59, 59), Qt::LocalTime)),
              QStringLiteral("support_20260313_14.log"));
    EXPECT_EQ(SupportLogFiles::hourOfFileName(QStringLiteral("support_20260313_14.log")),
              QDateTime(QDate(2026, 3, 13), QTime(14, 0), Qt::LocalTime));
    EXPECT_FALSE(SupportLogFiles::hourOfFileName(QStringLiteral("support_2026031314.log")));
    EXPECT_FALSE(SupportLogFiles::hourOfFileName(QStringLiteral("xsupport_20260313_14.log")));
}

} // namespace
