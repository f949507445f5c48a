/*
 * Runs the archive decoder against archives that a Python script generates once per suite, and
 * against small damaged files kept on disk. The script also writes a manifest, which gives each
 * archive its password and either the expected files or the expected error key. Decoding and
 * reading are separate steps: decodeDocumentArchive returns entries, and readBytes may still throw
 * afterwards, so the tests check at which step a refusal comes. The ZIP readers for encrypted
 * archives are also called directly, because the general decoder could hide their failure behind
 * its fallback.
 */
#include "core/archive/document_archive_background.h"
#include "support/read_file.h"
#include "core/archive/document_archive_exception.h"
#include "core/archive/document_archive_reader.h"
#include "core/archive/zip_central_directory.h"
#include "core/archive/zip_crypto_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "support/coro.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>

#include <map>
#include <memory>

using morlan::test::readFile;

namespace {

// Reads each entry, so an error that appears only with the content surfaces here. The map drops
// the archive's order, and two entries with one path would leave only the later one.
std::map<QString, QString> listing(const QList<DocumentArchiveEntry> &entries) {
    std::map<QString, QString> out;
    for (const DocumentArchiveEntry &e : entries)
        out[e.path] = QString::fromUtf8(e.readBytes());
    return out;
}

// Catches only DocumentArchiveException; another exception type escapes and fails the test. A call
// that succeeds gives a text of its own, so a missing error shows up as a plain mismatch.
QString errorOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const DocumentArchiveException &e) {
        return e.messageKey;
    }
    return QStringLiteral("no error");
}

// On Linux ru_maxrss is in kilobytes and is the highest value since the process started, so it
// never falls when memory is freed.
long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Shares one temporary directory and one manifest among the tests of the suite, because generating
// the archives for each test would repeat the whole script run. Tests should treat both as
// read-only.
class ArchiveFixtures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<QTemporaryDir>();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MORLAN_ARCHIVE_FIXTURE_SCRIPT), dir->path()});
        // The limit is two minutes. A fatal assertion only leaves this function, so the manifest
        // then stays empty.
        ASSERT_TRUE(python.waitForFinished(120000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        manifest = QJsonDocument::fromJson(readFile(dir->filePath(QStringLiteral("manifest.json")))).array();
    }
    // Destroying the QTemporaryDir removes the generated files when the suite ends instead of at
    // process exit.
    static void TearDownTestSuite() { dir.reset(); }

    static QByteArray fixture(const QString &name) { return readFile(dir->filePath(name)); }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QJsonArray manifest;
};

// Every archive of the matrix lists exactly its files with their content,
// or fails with its key.
TEST_F(ArchiveFixtures, MatrixReadsOrRefusesWithTheRightKey) {
    // Without this an empty or unreadable manifest would run the loop zero times and pass.
    ASSERT_GT(manifest.size(), 40);
    for (const QJsonValue &v : manifest) {
        const QJsonObject row = v.toObject();
        const QString file = row[QStringLiteral("file")].toString();
        SCOPED_TRACE(QString(file + u' ' + row[QStringLiteral("tag")].toString() + u' ' +
                             row[QStringLiteral("password")].toString())
                         .toStdString());
        const QByteArray bytes = fixture(file);
        ASSERT_FALSE(bytes.isEmpty());
        // Stays empty when the row has no password, which is not the same as a row that gives an
        // empty one.
        std::optional<QString> password;
        if (row.contains(QStringLiteral("password")))
            password = row[QStringLiteral("password")].toString();
        if (row[QStringLiteral("error")].isString()) {
            // The listing belongs inside the call: an archive may open and fail only when its
            // content is read.
            EXPECT_EQ(errorOf([&] { (void)listing(decodeDocumentArchive(bytes, file, {}, password)); }),
                      row[QStringLiteral("error")].toString());
            continue;
        }
        std::map<QString, QString> expected;
        const QJsonObject files = row[QStringLiteral("files")].toObject();
        for (auto it = files.begin(); it != files.end(); ++it)
            expected[it.key()] = it.value().toString();
        try {
            const auto entries = decodeDocumentArchive(bytes, file, {}, password);
            EXPECT_EQ(listing(entries), expected);
            // The map comparison above cannot see order, so the case-insensitive sorting by path
            // is checked here. Equal neighbours are allowed.
            for (qsizetype i = 1; i < entries.size(); ++i)
                EXPECT_LE(entries[i - 1].path.toLower(), entries[i].path.toLower());
        } catch (const DocumentArchiveException &e) {
            ADD_FAILURE() << "failed with " << e.messageKey.toStdString();
        }
        // The archives meant for the program's own reader must not pass
        // through the codec fallback.
        if (row[QStringLiteral("reader")].toString() == u"own") {
            // A row marked "own" must carry a password, since it is dereferenced here without a
            // check.
            const auto own = zipArchiveUsesAes(bytes) ? decodeWinZipAesArchive(bytes, *password)
                                                      : decodeZipCryptoArchive(bytes, *password);
            ASSERT_TRUE(own.has_value());
            std::map<QString, QString> got;
            for (const ZipCryptoEntry &e : *own)
                if (!e.name.endsWith(u'/'))
                    got[e.name] = QString::fromUtf8(e.bytes);
            EXPECT_EQ(got, expected);
        }
    }
}

TEST_F(ArchiveFixtures, OwnReaderAndCodecAgree) {
    // Both readers take every AES and traditional archive of the matrix.
    for (const char *file : {"trad.zip", "aes128.zip", "aes256.zip", "ae1_s1.zip", "ae2_s3.zip", "descriptor.zip",
                             "leading_junk.zip", "cp866_trad.zip"}) {
        const QString name = QString::fromLatin1(file);
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = fixture(name);
        EXPECT_TRUE(zipArchiveRequiresPassword(bytes));
        const auto own = zipArchiveUsesAes(bytes) ? decodeWinZipAesArchive(bytes, QStringLiteral("secret"))
                                                  : decodeZipCryptoArchive(bytes, QStringLiteral("secret"));
        ASSERT_TRUE(own.has_value());
        // The choice is swapped on purpose: each reader must decline an archive that holds only
        // the other's kind of encryption.
        EXPECT_FALSE((zipArchiveUsesAes(bytes) ? decodeZipCryptoArchive(bytes, QStringLiteral("secret"))
                                               : decodeWinZipAesArchive(bytes, QStringLiteral("secret")))
                         .has_value());
        EXPECT_FALSE(decodeZipCryptoArchive(bytes, QStringLiteral("wrong")).has_value());
    }
    // One AES and one traditional file under the same password: only the
    // AES reader, which takes both kinds, decodes it.
    const QByteArray mixed = fixture(QStringLiteral("mixed_aes_trad.zip"));
    EXPECT_TRUE(decodeWinZipAesArchive(mixed, QStringLiteral("secret")).has_value());
    EXPECT_FALSE(decodeZipCryptoArchive(mixed, QStringLiteral("secret")).has_value());
    // A file under another password: the archive decodes only as a whole.
    EXPECT_FALSE(decodeZipCryptoArchive(fixture(QStringLiteral("one_other_password.zip")), QStringLiteral("secret"))
                     .has_value());
    EXPECT_FALSE(zipArchiveRequiresPassword(fixture(QStringLiteral("plain.zip"))));
    EXPECT_TRUE(zipArchiveRequiresPassword(fixture(QStringLiteral("trailing_junk.zip"))));
}

TEST_F(ArchiveFixtures, BombsAreRefusedWithinTheCaps) {
    // Taken before any decoding, so that only growth above the earlier peak counts.
    const long before = peakRssKb();
    // The ZIP lists (its content comes on demand) and refuses to extract.
    const QByteArray zip = fixture(QStringLiteral("bomb.zip"));
    const auto entries = decodeDocumentArchive(zip, QStringLiteral("bomb.zip"), {});
    ASSERT_EQ(entries.size(), 1);
    // Listing succeeded above, so the refusal comes from readBytes; the xz file below is refused
    // by the decode call itself.
    EXPECT_EQ(errorOf([&] { (void)entries[0].readBytes(); }), DocumentArchiveException::tooLarge);
    EXPECT_EQ(errorOf([&] { (void)decodeDocumentArchive(fixture(QStringLiteral("bomb.xz")), "bomb.xz", {}); }),
              DocumentArchiveException::tooLarge);
    // 400 MiB each; the ratio cap stops both at 32 MiB of output.
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in its quarantine: the peak counts
    // them too, and still stays far below one bomb's output.
    constexpr long kAllowanceKb = 300 * 1024;
#else
    // In kilobytes, so 120 MiB: well under the 400 MiB that a single bomb would unpack to.
    constexpr long kAllowanceKb = 120 * 1024;
#endif
    EXPECT_LT(peakRssKb() - before, kAllowanceKb);
}

TEST_F(ArchiveFixtures, LimitsAreApplied) {
    ArchiveLimits small;
    small.maxEntryBytes = 1000;
    const QByteArray tar = fixture(QStringLiteral("plain.tar"));
    const auto entries = decodeDocumentArchive(tar, "plain.tar", {}, std::nullopt, 0, small);
    ASSERT_EQ(entries.size(), 2);
    // The cap works per entry at reading time: the 8-byte file still reads although its neighbour
    // exceeds 1000 bytes.
    EXPECT_EQ(entries[0].readBytes().size(), 8);
    EXPECT_EQ(errorOf([&] { (void)entries[1].readBytes(); }), DocumentArchiveException::tooLarge);
    EXPECT_EQ(errorOf([&] { (void)decodeDocumentArchive(fixture("trad.zip"), "trad.zip", {}, "secret", 0, small); }),
              DocumentArchiveException::tooLarge);
    EXPECT_EQ(errorOf([&] { (void)decodeDocumentArchive(fixture("notes.txt.xz"), "notes.txt.xz", {}, {}, 0, small); }),
              DocumentArchiveException::tooLarge);
    ArchiveLimits few;
    // The decode call itself refuses, although the same archive returns two entries under the
    // default limits.
    few.maxEntries = 2;
    EXPECT_EQ(errorOf([&] { (void)decodeDocumentArchive(fixture("plain.zip"), "plain.zip", {}, {}, 0, few); }),
              DocumentArchiveException::tooLarge);
    // Too deep a nesting.
    EXPECT_EQ(errorOf([&] { (void)decodeDocumentArchive(tar, "plain.tar", {}, {}, 4); }),
              DocumentArchiveException::tooLarge);
    // Entries lie one level below the depth passed in: 3 gives 4, the deepest accepted here, while
    // passing 4 is refused above.
    EXPECT_EQ(decodeDocumentArchive(tar, "plain.tar", {}, {}, 3)[0].nestingDepth, 4);
}

// Names come out the same under any process locale.
TEST_F(ArchiveFixtures, NamesDoNotDependOnTheProcessLocale) {
    // Copied into a string because the next setlocale call may overwrite the buffer it points to.
    const std::string previous = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C");
    const auto utf8 = decodeDocumentArchive(fixture("utf8_names.zip"), "utf8_names.zip", {});
    const auto cp866 = decodeDocumentArchive(fixture("cp866_plain.zip"), "cp866_plain.zip", {});
    // Restored before the assertions, since a failed ASSERT returns at once and would leave the
    // "C" locale to later tests.
    setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(utf8.size(), 1);
    EXPECT_EQ(utf8[0].path, QString::fromUtf8("папка/файл.txt"));
    ASSERT_EQ(cp866.size(), 2);
    EXPECT_EQ(cp866[1].path, QString::fromUtf8("при/b.txt"));
}

TEST_F(ArchiveFixtures, EntriesReadInAnyOrderAndAgain) {
    const auto entries = decodeDocumentArchive(fixture("plain.zip"), "plain.zip", {});
    ASSERT_EQ(entries.size(), 2);
    // Reading the second entry first, then the first, then the second again shows that reading
    // does not use up a forward-only stream.
    const QByteArray second = entries[1].readBytes();
    EXPECT_EQ(entries[0].readBytes(), "hello a\n");
    EXPECT_EQ(entries[1].readBytes(), second);
    EXPECT_EQ(entries[1].size, second.size());
}

TEST_F(ArchiveFixtures, BackgroundDecodingGivesTheSameEntriesAndKeys) {
    const auto entries = morlan::test::runSync(
        decodeDocumentArchiveInBackground(fixture("aes256.zip"), "aes256.zip", {}, QStringLiteral("secret")));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].readBytes(), "hello a\n");
    // The exception must cross from the background work to the waiting caller with its key intact.
    EXPECT_EQ(errorOf([&] {
                  (void)morlan::test::runSync(decodeDocumentArchiveInBackground(fixture("aes256.zip"), "aes256.zip", {}));
              }),
              DocumentArchiveException::passwordRequired);
}

// Small hostile files kept in data/archive/: each gives a key, none crashes.
TEST(ArchiveHostileFiles, EveryFileGivesAKey) {
    const QDir data(QStringLiteral(MORLAN_TEST_DATA_DIR "/archive"));
    const QStringList files = data.entryList(QDir::Files);
    // A wrong path gives an empty list, which would otherwise pass unnoticed.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readFile(data.filePath(name));
        // Each file goes through twice, because a password can lead the decoder down another path.
        for (const std::optional<QString> &password : {std::optional<QString>(), std::optional<QString>("secret")}) {
            try {
                for (const DocumentArchiveEntry &e : decodeDocumentArchive(bytes, name, {}, password)) {
                    // Caught per entry, so that one unreadable entry does not keep the following
                    // ones from being read.
                    try {
                        (void)e.readBytes();
                    } catch (const DocumentArchiveException &) {
                    }
                }
            } catch (const DocumentArchiveException &e) {
                EXPECT_TRUE(e.messageKey.startsWith(u"ws_document_preview_archive_"));
            }
            (void)zipArchiveRequiresPassword(bytes);
            (void)zipArchiveUsesAes(bytes);
        }
    }
}

TEST(ArchiveReader, EmptyAndUnknownInput) {
    // Empty input has its own key, whatever the name says.
    EXPECT_EQ(errorOf([] { (void)decodeDocumentArchive({}, "x.zip", {}); }), DocumentArchiveException::empty);
    EXPECT_EQ(errorOf([] { (void)decodeDocumentArchive("plain text", "x.txt", {}); }),
              DocumentArchiveException::failed);
    // The name selects ZIP here, so it is the unreadable content that fails.
    EXPECT_EQ(errorOf([] { (void)decodeDocumentArchive(QByteArray("PK\x03", 3), "x.zip", {}); }),
              DocumentArchiveException::failed);
}

} // namespace
