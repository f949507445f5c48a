// Previews of a PDF, a PNG, a log file, markdown and an encrypted ZIP
// opened through the password dialog; the preview kinds.
#include "core/archive/document_archive_exception.h"
#include "core/config/app_assets.h"
#include "core/files/document_preview_kind.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/text/format_byte_size.h"
#include "screens/documents/archive_password_dialog.h"
#include "screens/documents/archive_preview_list.h"
#include "screens/documents/document_preview_dialog.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"

#include "support/coro.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray pdfBytes()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Waybill"));
    painter.end();
    return out;
}

QByteArray pngBytes()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

DocumentPreviewDialog *openPreview(QWidget *host, const QString &name, const QByteArray &bytes)
{
    auto *dialog = new DocumentPreviewDialog(host, name, [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }, 5000));
    QTest::qWait(20);
    return dialog;
}

template <typename T>
T *visible()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

TEST(DocumentPreviewKind, DecidedFromNameAndTypeAlone) {
    const struct {
        const char *name;
        const char *type;
        std::optional<DocumentPreviewKind> kind;
    } cases[] = {
        {"scan.PDF", "", DocumentPreviewKind::pdf},
        {"notes.txt", "application/pdf", DocumentPreviewKind::pdf},
        {"photo", "image/jpeg", DocumentPreviewKind::image},
        {"pic", "image/webp", std::nullopt},
        {"readme.md", "text/plain", DocumentPreviewKind::markdown},
        {"data", "text/markdown", DocumentPreviewKind::markdown},
        {"data.bin", "application/json", DocumentPreviewKind::text},
        {"backup.tar.gz", "", DocumentPreviewKind::archive},
        {"x.7z", "", std::nullopt},
        {"x", "application/zip", DocumentPreviewKind::archive},
        {"report.", "", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(documentPreviewKind(QString::fromUtf8(c.name), QString::fromUtf8(c.type)), c.kind) << c.name;
    EXPECT_EQ(decodeDocumentPreviewText(QByteArray("a\xff" "b")), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(formatByteSize(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(formatByteSize(1536), QStringLiteral("1.5 KB"));
    EXPECT_EQ(formatByteSize(1048575), QStringLiteral("1024.0 KB"));
    EXPECT_EQ(formatByteSize(26214400), QStringLiteral("25.0 MB"));
}

TEST(DocumentPreview, PdfImageTextAndMarkdown) {
    QWidget host;
    host.resize(1200, 900);
    host.show();

    auto *pdf = openPreview(&host, QStringLiteral("waybill.pdf"), pdfBytes());
    auto *view = qobject_cast<QPdfView *>(pdf->content());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(view->document()->pageCount(), 1);
    pdf->close();

    auto *image = openPreview(&host, QStringLiteral("photo.png"), pngBytes());
    ASSERT_NE(image->content()->findChild<QGraphicsView *>(), nullptr);
    for (int i = 0; i < 4; ++i)
        image->rotateClockwise();
    EXPECT_EQ(image->rotation(), 0);
    image->rotateAnticlockwise();
    EXPECT_EQ(image->rotation(), 3);
    image->close();

    auto *log = openPreview(&host, QStringLiteral("server.log"), QByteArray("first\nbad \xff byte"));
    auto *text = qobject_cast<QPlainTextEdit *>(log->content());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QChar(0xFFFD)));
    log->close();

    auto *md = openPreview(&host, QStringLiteral("notes.md"), QByteArray("# Title\n\nbody"));
    EXPECT_NE(md->content()->findChild<QPlainTextEdit *>(), nullptr); // the source view
    md->close();

    auto *empty = openPreview(&host, QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(empty->content()->objectName(), QStringLiteral("previewContent"));
    empty->close();
}

TEST(DocumentPreview, EncryptedZipOpensThroughThePasswordDialog) {
    // The refusals are shown in the interface language, not as their keys.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    const auto resetTexts = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    QTemporaryDir dir;
    QFile inner(dir.filePath(QStringLiteral("secret.txt")));
    inner.open(QIODevice::WriteOnly);
    inner.write("the secret");
    inner.close();
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("pa ss"),
                                      QStringLiteral("locked.zip"), QStringLiteral("secret.txt")});
    ASSERT_TRUE(zip.waitForFinished(10000));
    QFile archive(dir.filePath(QStringLiteral("locked.zip")));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();

    QWidget host;
    host.resize(1200, 900);
    host.show();
    auto *preview = openPreview(&host, QStringLiteral("locked.zip"), bytes);
    auto *list = qobject_cast<ArchivePreviewList *>(preview->content());
    ASSERT_NE(list, nullptr);

    // The dialog opens by itself; an empty password is refused, a wrong one
    // keeps it open, cancel leaves the unlock button.
    ASSERT_TRUE(QTest::qWaitFor([] { return visible<ArchivePasswordDialog>() != nullptr; }, 8000));
    ArchivePasswordDialog *dialog = visible<ArchivePasswordDialog>();
    dialog->submit();
    EXPECT_FALSE(dialog->errorText().isEmpty());
    dialog->passwordField()->lineEdit()->setText(QStringLiteral("wrong"));
    dialog->submit();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 8000));
    EXPECT_EQ(dialog->errorText(), DocumentArchiveException::passwordWrong);
    auto *shown = dialog->findChild<MyText *>(QStringLiteral("passwordError"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownText(), QStringLiteral("The password is wrong"));
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->passwordNeeded(); }, 5000));

    // The unlock button opens it again; the right password lists the file.
    list->unlockWithPassword();
    ASSERT_TRUE(QTest::qWaitFor([] { return visible<ArchivePasswordDialog>() != nullptr; }, 5000));
    dialog = visible<ArchivePasswordDialog>();
    dialog->passwordField()->lineEdit()->setText(QStringLiteral("pa ss"));
    dialog->submit();
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->entries().isEmpty(); }, 8000));
    EXPECT_EQ(list->entries()[0].name(), QStringLiteral("secret.txt"));
    EXPECT_EQ(list->entries()[0].readBytes(), QByteArray("the secret"));
    EXPECT_FALSE(list->passwordNeeded());
    preview->close();
}
