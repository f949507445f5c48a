/*
 * Pins down with literal inputs how entry paths are cleaned, how an archive's kind follows from
 * bytes, name and content type, and how names and passwords pass between text and code pages. The
 * tests share no state, so each one stands alone. An empty optional stands for a refused path or
 * an unrecognised kind.
 */
#include "core/archive/archive_entry_path.h"
#include "core/archive/document_archive_kind.h"
#include "core/archive/zip_crypto_reader.h"
#include "core/text/code_pages.h"

#include <gtest/gtest.h>

TEST(ArchiveNames, SanitisedPaths) {
    // Any ".." segment refuses the path, even in "x/../y", which would stay inside the target.
    // Backslashes are turned into slashes first, so "..\\..\\boot.ini" is refused too. "." and
    // empty segments drop out, and a path with nothing left is refused.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"./a.txt", "a.txt"},       {"dir/", "dir"},      {"../evil", std::nullopt},
        {"x/../y", std::nullopt},   {"/abs/b", "abs/b"},         {"a//b/./c", "a/b/c"},
        {"C:\\docs\\x.txt", "C:/docs/x.txt"}, {"  ./././ ", std::nullopt}, {"..\\..\\boot.ini", std::nullopt},
    };
    for (const auto &[in, expected] : cases)
        EXPECT_EQ(sanitizeArchiveEntryPath(in), expected) << in.toStdString();
}

TEST(ArchiveNames, KindByMagicThenNameThenType) {
    EXPECT_EQ(documentArchiveKind("x.bin", "", QByteArray("PK\x03\x04", 4)), DocumentArchiveKind::zip);
    // Three bytes are one short of the ZIP signature, and ".bin" says nothing; below, the same
    // bytes pass on the name ".zip".
    EXPECT_EQ(documentArchiveKind("x.bin", "", QByteArray("PK\x03", 3)), std::nullopt);
    EXPECT_EQ(documentArchiveKind("x.zip", "", QByteArray("PK\x03", 3)), DocumentArchiveKind::zip);
    EXPECT_EQ(documentArchiveKind("x.7z", "", QByteArray("abcdefgh")), std::nullopt);
    EXPECT_EQ(documentArchiveKind("x", "", QByteArray("7z\xBC\xAF\x27\x1C", 6)), DocumentArchiveKind::sevenZ);
    // The outer layer decides: a compressed tar counts as gzip, in any letter case.
    EXPECT_EQ(documentArchiveKind("Report.TAR.GZ", ""), DocumentArchiveKind::gzip);
    EXPECT_EQ(documentArchiveKind("x", "application/gzip"), DocumentArchiveKind::gzip);
    EXPECT_EQ(documentArchiveKind("x", "application/x-bzip2"), DocumentArchiveKind::bzip2);
    EXPECT_EQ(documentArchiveKind("x", "application/zip"), DocumentArchiveKind::zip);
    EXPECT_EQ(documentArchiveKind("x", "application/x-tar"), DocumentArchiveKind::tar);
    EXPECT_EQ(documentArchiveKind("x", "application/x-xz"), DocumentArchiveKind::xz);
    EXPECT_EQ(documentArchiveKind("x", "text/plain"), std::nullopt);
    EXPECT_EQ(documentArchiveExtension(" A.Tar.Bz2 "), "tar.bz2");
    EXPECT_EQ(documentArchiveExtension("x.tgz"), "tgz");
    EXPECT_EQ(documentArchiveExtension("README"), "");
}

TEST(ArchiveNames, StrippedSingleFileNames) {
    EXPECT_EQ(strippedArchiveName("notes.txt.gz"), "notes.txt");
    EXPECT_EQ(strippedArchiveName(".gz"), "file");
    // One extension goes, and the rest keeps its case.
    EXPECT_EQ(strippedArchiveName("C:\\in\\Data.CSV.XZ"), "Data.CSV");
    EXPECT_EQ(strippedArchiveName("dir/"), "file");
    EXPECT_EQ(strippedArchiveName("plain"), "plain");
}

TEST(ArchiveNames, NamesAreUtf8ElseCp866) {
    EXPECT_EQ(decodeArchiveEntryName(QString("папка/файл.txt").toUtf8()), "папка/файл.txt");
    // "при" in CP866 is not valid UTF-8.
    EXPECT_EQ(decodeArchiveEntryName(QByteArray("\xAF\xE0\xA8/b.txt")), "при/b.txt");
    EXPECT_FALSE(CodePages::isValidUtf8(QByteArray("\xC0\x80")));  // overlong
    EXPECT_FALSE(CodePages::isValidUtf8(QByteArray("\xE2\x82"))); // cut short
    EXPECT_EQ(CodePages::decodeCp1251(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9")), "Привет Ёё №");
}

TEST(ArchiveNames, PasswordVariants) {
    // ASCII has the same bytes in each encoding, so duplicates collapse into one key.
    EXPECT_EQ(zipCryptoPasswordKeys("secret"), QList<QByteArray>{"secret"});
    EXPECT_TRUE(zipCryptoPasswordKeys("").isEmpty());
    const QList<QByteArray> ru = zipCryptoPasswordKeys("пароль Ё");
    ASSERT_EQ(ru.size(), 4); // UTF-8, CP866, CP1251, low bytes (CP1252 gives the low bytes here)
    EXPECT_EQ(ru[0], QString("пароль Ё").toUtf8());
    EXPECT_EQ(ru[1], QByteArray("\xAF\xA0\xE0\xAE\xAB\xEC \xF0"));
    EXPECT_EQ(ru[2], QByteArray("\xEF\xE0\xF0\xEE\xEB\xFC \xA8"));
    // CP1252 writes "€" as 0x80, while the low byte of U+20AC is 0xAC, so this case tells the two
    // apart.
    EXPECT_EQ(zipCryptoPasswordKeys("€é").at(2), QByteArray("\x80\xE9"));
}
