// Screenshots of the documents dialog with six files, the PDF and image
// previews, the markdown preview, a support log coloured, an archive's file
// list and the archive password prompt, light and dark, in the language of
// MORLAN_SHOTS_LANG ("en" by default). The documents come from an in-memory
// repository.
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/acl/acl.h"
#include "core/config/app_assets.h"
#include "core/logs/morlan_log_marker.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "domain/documents/documents_repository.h"
#include "domain/documents/documents_use_cases.h"
#include "screens/shared/documents/archive_password_dialog.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/document_preview_dialog.h"
#include "screens/shared/documents/pdf_view_module.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "support/coro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Set once by main before the first picture; shoot() reads it. A relative path is taken from the
// working directory.
QString outDir;

// Both containers are public so that main can fill them directly. The two are joined only by the
// document id.
class MemoryDocuments : public DocumentsRepository {
public:
    QList<Document> docs;
    QMap<QString, QByteArray> bytes;
    // An unknown id throws inside the coroutine, so the caller meets the exception when it awaits
    // the task, not at the call.
    QCoro::Task<Document> getDocument(QString id) override {
        for (const Document &d : docs)
            if (d.id == id)
                co_return d;
        throw std::runtime_error("missing");
    }
    // The entity is ignored: whatever the dialog asks for, it gets the full list.
    QCoro::Task<QList<Document>> listByEntity(QString, QString) override { co_return docs; }
    QCoro::Task<Document> upload(QByteArray, std::optional<QString>, std::optional<QString>, QString,
                                 std::optional<QString>) override {
        throw std::runtime_error("not here");
    }
    // An id with no entry in `bytes` gives empty content, not an error.
    QCoro::Task<DocumentContent> download(QString id) override {
        DocumentContent c;
        c.bytes = bytes.value(id);
        co_return c;
    }
    // Nothing is renamed; the document comes back as it stands.
    QCoro::Task<Document> updateFilename(QString, QString id) override { co_return co_await getDocument(id); }
    QCoro::Task<QString> deleteDocument(QString) override { co_return QString(); }
    QCoro::Task<void> unlink(QString, QString, QString) override { co_return; }
};

// Waits for a time, not for a condition: fifteen rounds of 30 ms give layouts, timers and tasks at
// least 450 ms to finish.
void settle()
{
    for (int i = 0; i < 15; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

// The modal windows are windows of their own: each visible one is drawn
// over the host's picture at its place.
void shoot(QWidget *host, const QString &name)
{
    settle();
    QPixmap picture = host->grab();
    QPainter painter(&picture);
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Only visible dialogs are taken; a tooltip or a popup that is not a QDialog stays out of
        // the picture.
        if (w != host && w->isVisible() && qobject_cast<QDialog *>(w))
            windows.append(w);
    }
    // Parents under their own modal children.
    const auto depth = [](QWidget *w) {
        // Counts the ancestors: a dialog whose parent is the host has depth 1, a dialog whose
        // parent is that one has depth 2 and is painted after it, so on top.
        int d = 0;
        for (QObject *p = w->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    std::stable_sort(windows.begin(), windows.end(), [&](QWidget *a, QWidget *b) { return depth(a) < depth(b); });
    // The dialog's corner goes through screen coordinates into the host's: with the host at (100,
    // 50) and a dialog at (300, 150), it is drawn at (200, 100). What lies outside the host is cut
    // off.
    for (QWidget *w : windows)
        painter.drawPixmap(host->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
    painter.end();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Makes a one-page PDF in memory. At the writer's default of 1200 dots per inch the frame measures
// 5 by 2.5 inches.
QByteArray pdfBytes()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QFont f = painter.font();
    f.setPointSize(28);
    painter.setFont(f);
    painter.drawText(400, 800, QStringLiteral("Waybill No. 17"));
    painter.drawRect(400, 1200, 6000, 3000);
    // Ending the painter completes the PDF in the buffer; before this, `out` holds only a part of
    // it.
    painter.end();
    return out;
}

} // namespace

// Takes the output directory and then the theme as arguments. One run makes the pictures of one
// theme.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(outDir);
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_DIR));
    PdfViewModule::setPath(QStringLiteral(MORLAN_PDF_VIEW_PATH));
    AppFonts::load();
    AppStyle::init();
    // Applies the palette and style sheet of the theme the pictures switch to,
    // as the program's notifier does.
    AppNotifier notifier;
    // The language change is waited for before any widget is made, so that texts set while widgets
    // are built are already in it.
    const QString lang = qEnvironmentVariable("MORLAN_SHOTS_LANG", QStringLiteral("en"));
    morlan::test::runSync(Translator::changeLanguage(Language::getLanguageFromCode(lang)));
    WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
    WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));

    // Kept under its own type, because main goes on filling `bytes` through this pointer; the use
    // cases share the same object.
    auto repo = std::make_shared<MemoryDocuments>();
    const QDateTime at(QDate(2026, 12, 1), QTime(9, 30));
    // The sizes are only figures for the list and are not tied to the bytes stored below.
    const struct { const char *name; const char *type; qint64 size; const char *note; } files[] = {
        {"waybill-17.pdf", "application/pdf", 48213, "Signed by the carrier"},
        {"pallet.png", "image/png", 1523044, ""},
        {"notes.md", "text/markdown", 812, ""},
        {"backup.zip", "application/zip", 4096, "Encrypted"},
        {"server.log", "text/plain", 23, ""},
        {"bundle.zip", "application/zip", 2048, ""},
    };
    int n = 0;
    for (const auto &f : files) {
        Document d;
        // Ids follow the order of the table: waybill-17.pdf is d1, notes.md d3, backup.zip d4,
        // server.log d5 and bundle.zip d6. The bytes and previews below use these ids, so a new
        // row belongs at the end.
        d.id = QStringLiteral("d%1").arg(++n);
        d.filename = QString::fromUtf8(f.name);
        d.contentType = QString::fromUtf8(f.type);
        d.size = f.size;
        // `n` has already been raised, so the times run from 09:40 for d1 to 10:30 for d6.
        d.createdAt = at.addSecs(n * 600);
        // An empty string in the table means no note: the field is then left as it was created.
        if (*f.note)
            d.note = QString::fromUtf8(f.note);
        repo->docs.append(d);
    }
    repo->bytes[QStringLiteral("d1")] = pdfBytes();
    QTemporaryDir tmp;
    {
        QFile inner(tmp.filePath(QStringLiteral("secret.txt")));
        inner.open(QIODevice::WriteOnly);
        inner.write("secret");
        inner.close();
        // execute() returns only when the command has ended, so the archive is complete when it is
        // read. It needs `sh` and `zip` on the path; without them d4 has empty bytes.
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("cd '%1' && zip -q -P pw b.zip secret.txt").arg(tmp.path())});
        QFile zip(tmp.filePath(QStringLiteral("b.zip")));
        zip.open(QIODevice::ReadOnly);
        repo->bytes[QStringLiteral("d4")] = zip.readAll();
    }
    {
        // Opening a file for writing does not create its folder, so `scans` has to exist first.
        QDir(tmp.path()).mkpath(QStringLiteral("scans"));
        for (const char *name : {"readme.txt", "scans/page-1.png", "data.bin"}) {
            // Each file is closed, and so written out, at the end of its round, before zip reads
            // it.
            QFile f(tmp.filePath(QString::fromUtf8(name)));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        // The entries are named one by one because the folder also holds secret.txt and b.zip from
        // the step above; `-r` brings in the contents of `scans`.
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                 QStringLiteral("cd '%1' && zip -q -r p.zip readme.txt scans data.bin").arg(tmp.path())});
        QFile zip(tmp.filePath(QStringLiteral("p.zip")));
        zip.open(QIODevice::ReadOnly);
        repo->bytes[QStringLiteral("d6")] = zip.readAll();
    }
    // The marker's bytes come first, then three records: a request, its OK reply 120 ms later, and
    // a failed call at five seconds.
    repo->bytes[QStringLiteral("d5")] = morlanLogMarkerBytes()
        + "REQ 01.12.2026 09:30:00.000000000\n"
          "gRPC StocksService.ListStocks StocksService.ListStocks\n"
          "{\n  \"workspaceId\": \"ws-1\",\n  \"limit\": 20,\n  \"withBalances\": true\n}\n\n"
          "RES 01.12.2026 09:30:00.120000000\n"
          "gRPC StocksService.ListStocks [0 OK]\n"
          "{\n  \"total\": 2\n}\n\n"
          "ERR 01.12.2026 09:30:05.000000000\n"
          "gRPC AuthService.Refresh [16 UNAUTHENTICATED]\n";
    // Holds a heading, a list, bold text and a quote, so that one picture shows each of them.
    repo->bytes[QStringLiteral("d3")] = "# Delivery notes\n\n- **12** pallets\n- 1 damaged box\n\n> Check on arrival";
    auto useCases = std::make_shared<DocumentsUseCases>(repo);

    // Only the exact word "dark" chooses the dark theme; another word or none gives light.
    const bool dark = argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("dark");
    for (const auto mode : {dark ? ThemeMode::dark : ThemeMode::light}) {
        ThemeCustomizer::setTheme(mode);
        // The suffix lets a light and a dark run share one directory without overwriting each
        // other, as in documents_light.png and documents_dark.png.
        const QString suffix = mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
        auto &host = *new QWidget; // kept to the end of the run
        host.setAutoFillBackground(true);
        host.resize(1280, 860);
        host.show();
        DocumentsDialogArgs args;
        args.entityType = QStringLiteral("stock_operation");
        args.entityId = QStringLiteral("op-1");
        args.productModel = QStringLiteral("M8 bolt");
        args.useCases = useCases;
        auto *dialog = new DocumentsDialog(&host, args, {});
        // show() returns at once, where exec() would hold main here until the dialog was closed.
        dialog->show();
        shoot(&host, QStringLiteral("documents") + suffix);
        dialog->preview(QStringLiteral("d1"));
        shoot(&host, QStringLiteral("preview_pdf") + suffix);
        // The preview is found by its type among all widgets. It has to be closed before the next
        // one opens, since shoot() draws every visible dialog.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<DocumentPreviewDialog *>(w))
                p->close();
        settle();
        dialog->preview(QStringLiteral("d3"));
        shoot(&host, QStringLiteral("preview_markdown") + suffix);
        // The chip is found by its object name alone; if that name changed, nothing would be
        // clicked and this picture would repeat the one before.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *chip = qobject_cast<QAbstractButton *>(w); chip && chip->objectName() == QLatin1String("sourceChip"))
                chip->click();
        shoot(&host, QStringLiteral("preview_markdown_source") + suffix);
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<DocumentPreviewDialog *>(w))
                p->close();
        settle();
        dialog->preview(QStringLiteral("d5"));
        shoot(&host, QStringLiteral("preview_log") + suffix);
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<DocumentPreviewDialog *>(w))
                p->close();
        settle();
        dialog->preview(QStringLiteral("d6"));
        shoot(&host, QStringLiteral("preview_archive_list") + suffix);
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<DocumentPreviewDialog *>(w))
                p->close();
        settle();
        dialog->preview(QStringLiteral("d4"));
        shoot(&host, QStringLiteral("preview_archive_password") + suffix);
        // The password prompt is dismissed first and given time to close, and only then the
        // preview. The visibility test passes over dialogs closed earlier that may still exist.
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<ArchivePasswordDialog *>(w); p && p->isVisible())
                p->reject();
        settle();
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<DocumentPreviewDialog *>(w); p && p->isVisible())
                p->reject();
        settle();
        dialog->close();
        host.hide();
        // Lets the closing of the windows play out before the next round or the end of main.
        settle();
    }
    return 0;
}
