/*
 * Checks how entry names are made for an archive and that the archive itself can be read by
 * others. The naming test calls uniqueArchiveEntryName directly with a growing set of taken names.
 * The writing test packs files with zipNamedFiles, reads the bytes back through Python and then
 * has the unzip program test them, so the writer is not judged by its own reader.
 */
#include "support/zip_reader.h"
#include "core/utils/zip_named_files.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Names a whole list in order. A name is put into the set before the next one is chosen, since the
// numbering depends on what is already taken.
QStringList entryNames(const QStringList &names) {
    QSet<QString> used;
    QStringList out;
    for (const QString &name : names) {
        const QString entry = uniqueArchiveEntryName(name, used);
        used.insert(entry);
        out << entry;
    }
    return out;
}

TEST(ZipNamedFiles, EntryNamesAreFlatAndUnique) {
    struct Case {
        QStringList names;
        QStringList entries;
    };
    // The number goes before the extension and starts at 2. If a given name already looks numbered
    // and is taken, it gets a number of its own: "a (2).pdf" becomes "a (2) (2).pdf". Names
    // differing in case count as different. Where nothing is left before the extension or of the
    // whole name, "file" stands in, so a second ".env" becomes "file (2).env".
    const Case cases[] = {
        {{"a.pdf", "a.pdf", "a.pdf"}, {"a.pdf", "a (2).pdf", "a (3).pdf"}},
        {{"a.pdf", "a.pdf", "a (2).pdf"}, {"a.pdf", "a (2).pdf", "a (2) (2).pdf"}},
        {{"A.pdf", "a.pdf"}, {"A.pdf", "a.pdf"}},
        {{".env", ".env"}, {".env", "file (2).env"}},
        {{"README", "README"}, {"README", "README (2)"}},
        {{"C:\\docs\\x.txt", "docs/x.txt"}, {"x.txt", "x (2).txt"}},
        {{"  ", "dir/", "../../etc/passwd", ""}, {"file", "file (2)", "passwd", "file (3)"}},
        {{"a.", "a."}, {"a.", "a (2)"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(entryNames(c.names), c.entries) << c.names.join(", ").toStdString();
}

TEST(ZipNamedFiles, WritesAStandardArchiveOtherToolsRead) {
    // The numbers 0 to 96 over and over, 57,930 bytes in all: long and repetitive enough for the
    // size check below to show real compression.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += QByteArray::number(i % 97) + ' ';
    // "b/report.txt" and the last "report.txt" both flatten to the same name, so the later one
    // must come out as "report (2).txt" with its own content. The empty file checks that an entry
    // without data is still written.
    const QList<NamedFile> files = {
        {"first\n", "b/report.txt"},
        {big, "a\\data.csv"},
        {{}, "empty.bin"},
        {"второй\n", "отчёт.txt"},
        {"again\n", "report.txt"},
    };
    const QByteArray zip = zipNamedFiles(files);
    const auto listing = morlan::test::readZipWithPython(zip);
    EXPECT_EQ(listing.names, (QStringList{"report.txt", "data.csv", "empty.bin", "отчёт.txt", "report (2).txt"}));
    EXPECT_TRUE(listing.crcOk);
    EXPECT_EQ(listing.texts.value("report.txt").toString(), QStringLiteral("first\n"));
    EXPECT_EQ(listing.texts.value("data.csv").toString().toUtf8(), big);
    EXPECT_EQ(listing.texts.value("отчёт.txt").toString(), QStringLiteral("второй\n"));
    EXPECT_EQ(listing.texts.value("report (2).txt").toString(), QStringLiteral("again\n"));
    // Without this flag a reader may take the name for an older code page and garble the Cyrillic.
    EXPECT_TRUE(listing.utf8Flags.value("отчёт.txt").toBool());
    for (const QString &name : listing.names) {
        // Method 8 is deflate in the zip format. It is expected for the empty file too, which
        // therefore is not merely stored.
        EXPECT_EQ(listing.compressions.value(name).toInt(), 8) << name.toStdString();
        EXPECT_EQ(listing.modes.value(name).toInt(), 0644) << name.toStdString();
    }
    EXPECT_LT(zip.size(), big.size() / 2);

    // unzip agrees.
    QTemporaryDir dir;
    QFile f(dir.filePath("a.zip"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    // Closing flushes the buffered bytes to disk; the other process could otherwise read a
    // truncated archive.
    f.close();
    QProcess unzip;
    // The option t tests the entries without extracting them and q keeps the output short. The
    // unzip program has to be installed where the tests run.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), f.fileName()});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
}

TEST(ZipNamedFiles, AnEmptyListGivesAnEmptyArchive) {
    // An empty list still has to give something the Python reader can open, not just an empty list
    // of names.
    const auto listing = morlan::test::readZipWithPython(zipNamedFiles({}));
    EXPECT_TRUE(listing.names.isEmpty());
}

} // namespace
