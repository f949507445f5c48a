/*
 * Runs document picking, gallery picking and image normalisation against in-memory files and a
 * scripted picker, so no dialog opens. The tests build PNG data, pass it through the coroutines
 * with runSync, and decode the JPEG that comes back to check its size and colour. The fakes decide
 * which path is taken: a file can give its bytes or throw, and the gallery can be present or
 * unavailable.
 */
#include "app/files/image_normalization_exception.h"
#include "app/files/normalize_image_bytes_for_pdf.h"
#include "app/files/pick_document_attachments.h"
#include "app/files/pick_gallery_image_bytes.h"
#include "core/errors/platform_file_read_exception.h"

#include "support/coro.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Gives the same bytes by each read route, so a test's result does not depend on which one the
// code tries. The handle path is only text built from the name.
class MemoryFile : public PickedFile {
public:
    MemoryFile(QString name, QByteArray bytes) : _name(std::move(name)), _bytes(std::move(bytes)) {}
    QString name() const override { return _name; }
    QUrl uri() const override { return QUrl(QStringLiteral("memory:") + _name); }
    QCoro::Task<QByteArray> readAllBytes() override { co_return _bytes; }
    QString handlePath() const override { return QStringLiteral("C:\\pictures\\") + _name; }
    std::optional<QByteArray> handleBytes() const override { return _bytes; }
    QCoro::Task<QByteArray> readStream() override { co_return _bytes; }

private:
    QString _name;
    QByteArray _bytes;
};

// A file every route fails to read (a file gone or locked after the pick).
class LockedFile : public PickedFile {
public:
    explicit LockedFile(QString name) : _name(std::move(name)) {}
    QString name() const override { return _name; }
    QUrl uri() const override { return QUrl(QStringLiteral("memory:") + _name); }
    // With no co_return in its body this is a plain function, so the exception leaves at the call
    // itself and not when the task is awaited.
    QCoro::Task<QByteArray> readAllBytes() override { throw FileReadFailure(QStringLiteral("FileSystemException"), _name); }
    QString handlePath() const override { return {}; }
    QCoro::Task<QByteArray> readStream() override { throw FileReadFailure(QStringLiteral("FileSystemException"), _name); }

private:
    QString _name;
};

// Returns whatever the test has put in its fields, as often as it is asked, and ignores the bool
// argument. An empty list stands for a cancelled dialog.
class FakePicker : public FilePicker {
public:
    QList<std::shared_ptr<PickedFile>> files;
    std::shared_ptr<PickedFile> gallery;
    bool galleryAvailable = false;
    int fileDialogs = 0;

    QCoro::Task<QList<std::shared_ptr<PickedFile>>> pickFiles(bool) override {
        ++fileDialogs;
        co_return files;
    }
    QCoro::Task<std::shared_ptr<PickedFile>> pickGalleryImage() override {
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // reaches the caller when it awaits.
        if (!galleryAvailable)
            throw GalleryPickerUnavailable();
        co_return gallery;
    }
};

// The pause finishes at once, so waits requested through it cost the test no time.
PlatformFileBytes::Pause noPause() {
    return [](std::chrono::milliseconds) -> QCoro::Task<void> { co_return; };
}

QByteArray png(int width, int height, QColor color = Qt::red) {
    // A format with an alpha channel is needed for the transparent fill to survive into the PNG.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

QImage decoded(const QByteArray &jpeg) {
    QImage image;
    // A failed decode does not stop the test; the null image returned then fails the size checks
    // as well.
    EXPECT_TRUE(image.loadFromData(jpeg, "JPEG"));
    return image;
}

} // namespace

TEST(PickDocumentAttachments, ReadsEveryFileInOrder) {
    auto picker = std::make_shared<FakePicker>();
    picker->files = {std::make_shared<MemoryFile>("a.pdf", "A"), std::make_shared<MemoryFile>("b.png", "B")};
    const auto picked = morlan::test::runSync(pickDocumentAttachments(picker, noPause()));
    EXPECT_EQ(picked, (QList<PickedAttachment>{{"a.pdf", "A"}, {"b.png", "B"}}));
}

// An empty or unreadable file among others is marked with why, and the
// files after it are still read.
TEST(PickDocumentAttachments, CancelGivesNothingAndAFileThatGivesNoBytesIsMarked) {
    auto picker = std::make_shared<FakePicker>();
    EXPECT_TRUE(morlan::test::runSync(pickDocumentAttachments(picker, noPause())).isEmpty());
    picker->files = {std::make_shared<MemoryFile>("a.pdf", "A"), std::make_shared<MemoryFile>("empty.txt", ""),
                     std::make_shared<LockedFile>("locked.doc"), std::make_shared<MemoryFile>("c.txt", "C")};
    const auto picked = morlan::test::runSync(pickDocumentAttachments(picker, noPause()));
    // Four files in give four entries out, at the same positions. Both failed files have no bytes,
    // so only the mark tells an empty file from an unreadable one.
    EXPECT_EQ(picked, (QList<PickedAttachment>{{"a.pdf", "A"},
                                               {"empty.txt", {}, PickedAttachment::Unread::empty},
                                               {"locked.doc", {}, PickedAttachment::Unread::unreadable},
                                               {"c.txt", "C"}}));
}

TEST(NormalizeImageBytesForPdf, ScalesTheLongerSideAndKeepsSmallerImages) {
    // The shorter side is rounded to the nearest pixel: 2000 * 1024 / 3000 = 682.67 gives 683, and
    // 1000 * 1024 / 3000 = 341.33 gives 341. A side equal to the limit is left alone, and nullopt
    // means no limit.
    const std::tuple<int, int, std::optional<int>, QSize> cases[] = {
        {3000, 2000, 1024, QSize(1024, 683)}, {1000, 3000, 1024, QSize(341, 1024)},
        {1024, 768, 1024, QSize(1024, 768)},  {1500, 900, std::nullopt, QSize(1500, 900)},
    };
    for (const auto &[w, h, max, expected] : cases) {
        const QByteArray jpeg = morlan::test::runSync(normalizeImageBytesForPdf(png(w, h), max));
        // These two bytes open every JPEG, so the PNG input is re-encoded even when its size stays
        // the same.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
        EXPECT_EQ(decoded(jpeg).size(), expected) << w << "x" << h;
    }
}

TEST(NormalizeImageBytesForPdf, TransparencyBecomesWhiteAndGarbageFails) {
    const QImage image = decoded(morlan::test::runSync(normalizeImageBytesForPdf(png(64, 64, Qt::transparent))));
    const QColor pixel = image.pixelColor(32, 32);
    // Qt::transparent is black with zero alpha, so merely dropping the alpha would give 0 here.
    // The margin below 255 allows for lossy JPEG coding.
    EXPECT_GT(pixel.red(), 245);
    EXPECT_GT(pixel.green(), 245);
    EXPECT_GT(pixel.blue(), 245);
    EXPECT_THROW((void)morlan::test::runSync(normalizeImageBytesForPdf("not an image")), ImageNormalizationException);
}

TEST(PickGalleryImageBytes, NamesAndFallbackToTheFileDialog) {
    EXPECT_EQ(withJpgExtension("photo.jpeg"), "photo.jpg");
    // A leading dot belongs to the name and does not start an extension, so ".png" is kept whole.
    EXPECT_EQ(withJpgExtension(".png"), ".png.jpg");
    EXPECT_EQ(withJpgExtension("scan"), "scan.jpg");

    auto picker = std::make_shared<FakePicker>();
    picker->files = {std::make_shared<MemoryFile>("big.png", png(4000, 3000))};
    // The gallery is unavailable by default, so this call falls back to the file dialog. The limit
    // of 1024 applies without being passed in: 3000 * 1024 / 4000 = 768.
    const auto picked = morlan::test::runSync(pickGalleryImageBytes(picker, noPause()));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picker->fileDialogs, 1);
    EXPECT_EQ(picked->filename, "big.jpg");
    EXPECT_EQ(decoded(picked->bytes).size(), QSize(1024, 768));

    picker->files.clear();
    EXPECT_EQ(morlan::test::runSync(pickGalleryImageBytes(picker, noPause())), std::nullopt);

    // The file list is still empty, so an image can now come only from the gallery.
    picker->galleryAvailable = true;
    picker->gallery = std::make_shared<MemoryFile>("photo.jpeg", png(800, 600));
    const auto fromGallery = morlan::test::runSync(pickGalleryImageBytes(picker, noPause()));
    ASSERT_TRUE(fromGallery.has_value());
    EXPECT_EQ(fromGallery->filename, "photo.jpg");
    EXPECT_EQ(decoded(fromGallery->bytes).size(), QSize(800, 600));
}
