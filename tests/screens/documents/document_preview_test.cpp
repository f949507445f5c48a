// Previews of a PDF (from its library, or said not shown without it), a PNG, a log file (coloured when it is the program's
// own support log), markdown, a ZIP whose entries open from their tiles on a
// worker, and an encrypted ZIP opened through the password dialog; the
// preview kinds.
#include "core/archive/document_archive_background.h"
#include "core/archive/document_archive_exception.h"
#include "core/config/app_assets.h"
#include "core/files/document_preview_kind.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/logs/morlan_log_marker.h"
#include "core/logs/morlan_log_palette.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/text/format_byte_size.h"
#include "screens/shared/documents/archive_password_dialog.h"
#include "screens/shared/documents/archive_preview_list.h"
#include "screens/shared/documents/document_preview_dialog.h"
#include "screens/shared/documents/pdf_view_module.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "ui/markdown/broadcast_markdown_body.h"

#include "support/capturing_sink.h"
#include "support/coro.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>

#include <algorithm>

#include <gtest/gtest.h>

using morlan::test::kWaitMs;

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

// Waits until `dialog` has loaded and the progress it showed meanwhile is
// gone (what it shows now may have progress of its own).
bool loaded(DocumentPreviewDialog *dialog)
{
    return QTest::qWaitFor(
        [dialog] {
            if (dialog->isLoading())
                return false;
            const QList<KitProgressRing *> rings = dialog->findChildren<KitProgressRing *>();
            return std::all_of(rings.begin(), rings.end(),
                               [dialog](KitProgressRing *ring) { return dialog->content()->isAncestorOf(ring); });
        },
        kWaitMs);
}

DocumentPreviewDialog *openPreview(QWidget *host, const QString &name, const QByteArray &bytes)
{
    auto *dialog = new DocumentPreviewDialog(host, name, [bytes]() -> QCoro::Task<QByteArray> { co_return bytes; });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    EXPECT_TRUE(loaded(dialog));
    return dialog;
}

// Closes a window deleted on close, and waits until it is gone.
void closeAndWait(QWidget *window)
{
    QPointer<QWidget> guard(window);
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs));
}

template <typename T>
T *visible()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// A ZIP made by the zip program from the given files.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &files)
{
    QTemporaryDir dir;
    QStringList args{QStringLiteral("-q"), QStringLiteral("out.zip")};
    for (const auto &[name, bytes] : files) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        args << name;
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    zip.start(QStringLiteral("zip"), args);
    EXPECT_TRUE(zip.waitForFinished(kWaitMs));
    QFile archive(dir.filePath(QStringLiteral("out.zip")));
    EXPECT_TRUE(archive.open(QIODevice::ReadOnly));
    return archive.readAll();
}

// The colours the text of a document is drawn in, by the text they colour.
QMap<QString, QColor> coloursOf(const QTextDocument *document)
{
    QMap<QString, QColor> out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out.insert(it.fragment().text(), it.fragment().charFormat().foreground().color());
    return out;
}

// The preview windows shown now, newest last.
QList<DocumentPreviewDialog *> shownPreviews()
{
    QList<DocumentPreviewDialog *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DocumentPreviewDialog *>(w); d && d->isVisible())
            out << d;
    return out;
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

    // The PDF view comes from its library, loaded by the first PDF shown.
    PdfViewModule::setPath(QStringLiteral(MORLAN_PDF_VIEW_PATH));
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
    auto *text = qobject_cast<QTextEdit *>(log->content());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QChar(0xFFFD)));
    log->close();

    auto *md = openPreview(&host, QStringLiteral("notes.md"), QByteArray("# Title\n\nbody"));
    EXPECT_NE(md->content()->findChild<QTextEdit *>(), nullptr); // the source view
    md->close();

    auto *empty = openPreview(&host, QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(empty->content()->objectName(), QStringLiteral("previewContent"));
    empty->close();
}

// A file the preview cannot decode says so in the preview itself, in place
// of an empty viewer: bytes no image decoder reads (a blank pane before), a
// PDF the viewer cannot open (a grey pane before, its message shown outside
// the window), a PDF without the viewer's library. A PDF also says so in a
// message, as before.
TEST(DocumentPreview, AFileThatCannotBeDecodedSaysSoInThePreview) {
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    QWidget host;
    host.resize(1200, 900);
    host.show();
    morlan::test::CapturingSink sink;
    AppTooltipNotifier::instance().setSink(&sink);
    const auto unhook = qScopeGuard([&sink] { AppTooltipNotifier::instance().clearSink(&sink); });
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 251));

    const struct Case {
        const char *name;
        QByteArray bytes;
        QString pdfLibrary;
        bool message; // also said in a message
    } cases[] = {
        {"noise.png", noise, QString(), false},
        {"noise.jpg", noise, QString(), false},
        {"noise.pdf", noise, QStringLiteral(MORLAN_PDF_VIEW_PATH), true},
        {"broken.pdf", QByteArray("%PDF-1.4 not a document"), QStringLiteral(MORLAN_PDF_VIEW_PATH), true},
        {"waybill.pdf", pdfBytes(), QDir::temp().filePath(QStringLiteral("no_such_pdf_view")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.errors.clear();
        if (!c.pdfLibrary.isEmpty())
            PdfViewModule::setPath(c.pdfLibrary);
        auto *preview = openPreview(&host, QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(preview->content()->findChild<QPdfView *>(), nullptr);
        EXPECT_EQ(qobject_cast<QPdfView *>(preview->content()), nullptr);
        EXPECT_EQ(preview->content()->findChild<QGraphicsView *>(), nullptr);
        const auto *said = preview->content()->findChild<MyText *>(QStringLiteral("previewMessage"));
        EXPECT_NE(said, nullptr);
        if (said) {
            EXPECT_TRUE(QTest::qWaitFor([said] { return said->isVisible(); }, kWaitMs));
            EXPECT_EQ(said->shownText(), QStringLiteral("The file could not be shown"));
        }
        EXPECT_EQ(sink.errors, c.message ? QStringList{QStringLiteral("The file could not be shown")} : QStringList{});
        closeAndWait(preview);
    }
    PdfViewModule::setPath(QStringLiteral(MORLAN_PDF_VIEW_PATH));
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
    ASSERT_TRUE(zip.waitForFinished(kWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor([] { return visible<ArchivePasswordDialog>() != nullptr; }, kWaitMs));
    ArchivePasswordDialog *dialog = visible<ArchivePasswordDialog>();
    dialog->submit();
    EXPECT_FALSE(dialog->errorText().isEmpty());
    dialog->passwordField()->lineEdit()->setText(QStringLiteral("wrong"));
    dialog->submit();
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, kWaitMs));
    EXPECT_EQ(dialog->errorText(), DocumentArchiveException::passwordWrong);
    auto *shown = dialog->findChild<MyText *>(QStringLiteral("passwordError"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownText(), QStringLiteral("The password is wrong"));
    dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->passwordNeeded(); }, kWaitMs));

    // The unlock button opens it again; the right password lists the file.
    list->unlockWithPassword();
    ASSERT_TRUE(QTest::qWaitFor([] { return visible<ArchivePasswordDialog>() != nullptr; }, kWaitMs));
    dialog = visible<ArchivePasswordDialog>();
    dialog->passwordField()->lineEdit()->setText(QStringLiteral("pa ss"));
    dialog->submit();
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->entries().isEmpty(); }, kWaitMs));
    EXPECT_EQ(list->entries()[0].name(), QStringLiteral("secret.txt"));
    EXPECT_EQ(list->entries()[0].readBytes(), QByteArray("the secret"));
    EXPECT_FALSE(list->passwordNeeded());
    preview->close();
}

// Text shows in 13 px monospace with lines 1.45 high and a scroll bar that
// stays; a support log of this program is coloured by its highlighter, any
// other text (and the same log as markdown source) in the text colour.
TEST(DocumentPreview, TextIsMonospaceAndTheProgramsLogsAreColoured) {
    QWidget host;
    host.resize(1200, 900);
    host.show();
    const QByteArray log = morlanLogMarkerBytes()
                           + "REQ 13.03.2026 14:05:09.000007000\ngRPC AuthService.Login AuthService.Login\n"
                             "{\n  \"email\": \"a@b.c\"\n}\n\nERR 13.03.2026 14:05:10.000000000\nfailed [16 UNAUTHENTICATED]\n";
    const MorlanLogPalette palette = MorlanLogPalette::fromContentTheme();

    auto *coloured = openPreview(&host, QStringLiteral("support_2026-03-13.log"), log);
    auto *view = qobject_cast<QTextEdit *>(coloured->content());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QFont font = view->document()->defaultFont();
    EXPECT_EQ(font.pixelSize(), 13);
    // Every glyph as wide as the next (QFontInfo::fixedPitch says no for
    // some monospace faces, Noto Sans Mono among them).
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")))
        << QFontInfo(font).family().toStdString();
    EXPECT_EQ(view->document()->begin().blockFormat().lineHeight(), 145);
    EXPECT_EQ(view->document()->begin().blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(view->toPlainText(), QString::fromUtf8(log));
    const QMap<QString, QColor> colours = coloursOf(view->document());
    QSet<QRgb> used;
    for (const QColor &c : colours)
        used.insert(c.rgba());
    EXPECT_TRUE(used.contains(palette.request)) << "the request header";
    EXPECT_TRUE(used.contains(palette.error)) << "the error header";
    EXPECT_TRUE(used.contains(palette.jsonKey)) << "a JSON key";
    EXPECT_GE(used.size(), 4);
    coloured->close();

    // The same lines without the marker, and the log as markdown source:
    // one colour, the text colour.
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("other.log"), log.mid(morlanLogMarkerBytes().size())},
                                      std::pair{QStringLiteral("notes.md"), log}}) {
        auto *plain = openPreview(&host, name, bytes);
        auto *edit = qobject_cast<QTextEdit *>(plain->content());
        if (auto *source = plain->content()->findChild<QAbstractButton *>(QStringLiteral("sourceChip"))) {
            source->click(); // the markdown's source view
            edit = plain->content()->findChild<QTextEdit *>(QStringLiteral("previewText"));
        }
        ASSERT_NE(edit, nullptr) << name.toStdString();
        EXPECT_EQ(edit->document()->defaultFont().pixelSize(), 13);
        for (const QColor &c : coloursOf(edit->document()))
            EXPECT_EQ(c.rgba(), palette.text) << name.toStdString();
        plain->close();
    }
}

// A markdown file opens rendered, under two chips of equal width, "View"
// (chosen) and "Source", in either language; the source is set out when its
// chip is first chosen, and the rendered view scrolls by itself.
TEST(DocumentPreview, MarkdownModeChipsOfEqualWidth) {
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    const auto restore = qScopeGuard([] {
        Translator::reset();
        AppAssets::setBaseDir({});
    });
    QWidget host;
    host.resize(1200, 900);
    host.show();
    const QByteArray text = QByteArray("# Title\n\n") + QByteArray("A line of the notes.\n\n").repeated(200);
    for (const auto &[code, view, source] : {std::tuple{"en", "View", "Source"},
                                             std::tuple{"ru", "Просмотр", "Исходный текст"}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(QString::fromUtf8(code)))));
        auto *md = openPreview(&host, QStringLiteral("notes.md"), text);
        auto *rendered = md->content()->findChild<QAbstractButton *>(QStringLiteral("renderedChip"));
        auto *sourceChip = md->content()->findChild<QAbstractButton *>(QStringLiteral("sourceChip"));
        ASSERT_TRUE(rendered && sourceChip);
        EXPECT_EQ(rendered->text(), QString::fromUtf8(view));
        EXPECT_EQ(sourceChip->text(), QString::fromUtf8(source));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rendered->width() > 0; }, kWaitMs));
        EXPECT_EQ(rendered->width(), sourceChip->width());
        EXPECT_TRUE(rendered->isChecked());
        EXPECT_FALSE(sourceChip->isChecked());

        auto *stack = md->content()->findChild<QStackedWidget *>();
        ASSERT_NE(stack, nullptr);
        auto *body = qobject_cast<BroadcastMarkdownBody *>(stack->currentWidget());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(md->content()->findChild<QTextEdit *>(QStringLiteral("previewText")), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return body->verticalScrollBar()->maximum() > 0; }, kWaitMs));

        sourceChip->click();
        EXPECT_TRUE(sourceChip->isChecked());
        EXPECT_FALSE(rendered->isChecked());
        auto *plain = qobject_cast<QTextEdit *>(stack->currentWidget());
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->objectName(), QStringLiteral("previewText"));
        EXPECT_EQ(plain->toPlainText(), QString::fromUtf8(text));
        rendered->click();
        EXPECT_EQ(stack->currentWidget(), body);
        md->close();
    }
}

// A previewable entry opens from anywhere on its tile, and from its
// button; an entry that cannot be previewed does not react.
TEST(DocumentPreview, ArchiveTilesOpenTheirEntries) {
    QWidget host;
    host.resize(1200, 900);
    host.show();
    const QByteArray zip = zipOf({{QStringLiteral("readme.txt"), "inside the archive"},
                                  {QStringLiteral("blob.bin"), QByteArray(64, '\x01')}});
    auto *preview = openPreview(&host, QStringLiteral("bundle.zip"), zip);
    auto *list = qobject_cast<ArchivePreviewList *>(preview->content());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isLoading(); }, kWaitMs));
    ASSERT_EQ(list->entries().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [list] { return list->findChildren<QWidget *>(QStringLiteral("archiveEntry")).size() == 2; }, kWaitMs));
    const QList<QWidget *> tiles = list->findChildren<QWidget *>(QStringLiteral("archiveEntry"));
    // Sorted: blob.bin, then readme.txt.
    QWidget *blob = tiles[0];
    QWidget *readme = tiles[1];
    EXPECT_EQ(blob->findChild<QWidget *>(QStringLiteral("archiveEntryPreview")), nullptr);
    EXPECT_NE(readme->findChild<QWidget *>(QStringLiteral("archiveEntryPreview")), nullptr);

    QTest::mouseClick(blob, Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents(); // a window the click asked for would be open now: none is
    EXPECT_EQ(shownPreviews().size(), 1);

    QTest::mouseClick(readme, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreviews().size() == 2; }, kWaitMs));
    DocumentPreviewDialog *entry = nullptr;
    for (DocumentPreviewDialog *d : shownPreviews())
        if (d != preview)
            entry = d;
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(loaded(entry));
    auto *text = qobject_cast<QTextEdit *>(entry->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("inside the archive"));
    delete entry;
    preview->close();
}

// An opened entry is extracted on a worker: the window shows its progress
// while the entry is read, and a window closed meanwhile drops the result.
TEST(DocumentPreview, ArchiveEntriesAreReadOnAWorkerWhileTheWindowShowsProgress) {
    QWidget host;
    host.resize(1200, 900);
    host.show();
    QSemaphore release;
    QThread *readOn = nullptr;
    DocumentArchiveEntry entry;
    entry.path = QStringLiteral("docs/big.txt");
    entry.size = 11;
    entry.readBytes = [&] {
        readOn = QThread::currentThread();
        release.acquire();
        return QByteArray("big content");
    };

    for (const bool closeFirst : {false, true}) {
        auto *dialog = new DocumentPreviewDialog(&host, entry.name(), ArchivePreviewList::entryLoader(entry));
        QPointer<DocumentPreviewDialog> guard(dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readOn != nullptr; }, kWaitMs));
        EXPECT_NE(readOn, QThread::currentThread());
        // The UI thread is free: the window paints its progress, and goes on
        // loading until the worker, held until released, is done.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isLoading());
        EXPECT_NE(dialog->content()->findChild<KitProgressRing *>(), nullptr);
        if (closeFirst) {
            dialog->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, kWaitMs));
        }
        release.release();
        if (closeFirst) {
            // The worker has ended and its result has come back: dropped, it
            // touches nothing of the closed window.
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kWaitMs));
            QCoreApplication::processEvents();
        } else {
            ASSERT_TRUE(loaded(dialog));
            auto *text = qobject_cast<QTextEdit *>(dialog->content());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->toPlainText(), QStringLiteral("big content"));
            dialog->close();
        }
        readOn = nullptr;
    }

    // A damaged entry fails the window with its message, not the program.
    entry.readBytes = [] () -> QByteArray { throw DocumentArchiveException(DocumentArchiveException::failed); };
    auto *failed = new DocumentPreviewDialog(&host, entry.name(), ArchivePreviewList::entryLoader(entry));
    failed->setAttribute(Qt::WA_DeleteOnClose);
    failed->show();
    ASSERT_TRUE(QTest::qWaitFor([failed] { return !failed->isLoading(); }, kWaitMs));
    EXPECT_EQ(failed->errorText(), QStringLiteral("ws_document_preview_failed"));
    failed->close();
}

// Previews opened one after another, each closed before the next: an image,
// an archive, the image again.
TEST(DocumentPreview, PreviewsOpenedOneAfterAnother) {
    QWidget host;
    host.resize(1200, 900);
    host.show();
    const QByteArray zip = zipOf({{QStringLiteral("a.txt"), "a"}});
    for (int round = 0; round < 2; ++round) {
        auto *image = openPreview(&host, QStringLiteral("photo.png"), pngBytes());
        ASSERT_NE(image->content()->findChild<QGraphicsView *>(), nullptr);
        closeAndWait(image);
        auto *archive = openPreview(&host, QStringLiteral("bundle.zip"), zip);
        auto *list = qobject_cast<ArchivePreviewList *>(archive->content());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isLoading(); }, kWaitMs));
        EXPECT_EQ(list->entries().size(), 1);
        closeAndWait(archive);
    }
    auto *image = openPreview(&host, QStringLiteral("photo.png"), pngBytes());
    ASSERT_NE(image->content()->findChild<QGraphicsView *>(), nullptr);
    closeAndWait(image);
}
