#include "core/files/document_filename.h"

#include <gtest/gtest.h>

TEST(DocumentFilename, StemAndExtension) {
    const std::tuple<QString, QString, QString> cases[] = {
        {"archive.tar.gz", ".gz", "archive.tar"}, {".env", ".env", ""}, {"README", "", "README"},
        {"report.", "", "report"},               {"  scan.PDF  ", ".PDF", "scan"}, {"", "", ""},
    };
    for (const auto &[name, ext, stem] : cases) {
        EXPECT_EQ(documentFilenameExtension(name), ext) << name.toStdString();
        EXPECT_EQ(documentFilenameStem(name), stem) << name.toStdString();
    }
}

TEST(DocumentFilename, RenamePayload) {
    EXPECT_EQ(documentFilenameUpdatePayload("invoice.PDF", "scan.pdf"), "invoice");
    EXPECT_EQ(documentFilenameUpdatePayload(" invoice ", "scan.pdf"), "invoice");
    EXPECT_EQ(documentFilenameUpdatePayload("invoice.docx", "scan.pdf"), std::nullopt);
    EXPECT_EQ(documentFilenameUpdatePayload(".pdf", "scan.pdf"), std::nullopt);
    EXPECT_EQ(documentFilenameUpdatePayload("   ", "scan.pdf"), std::nullopt);
    EXPECT_EQ(documentFilenameUpdatePayload("a.b", "notes"), std::nullopt);
    EXPECT_EQ(documentFilenameUpdatePayload("v2.final.pdf", "scan.pdf"), "v2.final");
}
