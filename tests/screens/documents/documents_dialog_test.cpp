// The documents dialog against the local test service: a batch upload, a
// rename, a delete of a document another entity holds too, and the
// download of everything as one ZIP.
#include "../../data/workspace_fixture.h"
#include "../list_picker.h"
#include "support/languages.h"
#include "support/message_log.h"
#include "support/pending_timers.h"
#include "support/wait.h"

#include "app/service_locator.h"
#include "app/session/workspace_session_service.h"
#include "app/ws_acl_role_bits.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/acl/acl.h"
#include "core/files/file_picker.h"
#include "core/files/local_picked_file.h"
#include "core/i18n/text_keys.h"
#include "domain/documents/documents_repository.h"
#include "screens/shared/documents/document_file_saver.h"
#include "app/forms/form_text_controller.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/shared/documents/operation_note_with_documents.h"
#include "screens/shared/documents/refused_files.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/kit_palette.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "screens/shared/documents/rename_document_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using morlan::test::MessageLog;
using morlan::test::picker;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

bool waitFor(const std::function<bool()> &condition, int ms = kWaitMs)
{
    return QTest::qWaitFor(condition, ms);
}

template <typename T>
T *findTopLevel()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

class DocumentsDialogTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        connectWorkspace();
        if (!getIt().isRegistered<FilePicker>())
            getIt().registerLazySingleton<FilePicker>([] { return std::static_pointer_cast<FilePicker>(picker()); });
        WorkspaceSessionService::instance().setWorkspaceId(QStringLiteral("ws-1"));
        WorkspaceSessionService::instance().setMemberAcl(Acl::fromBits(WsAclRoleBits::managerOrAbove()));
        host.resize(1200, 800);
        host.show();
    }
    void TearDown() override {
        DocumentFileSaver::choosePathForTests() = nullptr;
        picker()->files.clear();
        WorkspaceSessionService::instance().clear();
        WorkspaceFixture::TearDown();
    }
    QString writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    DocumentsDialog *open(DocumentsDialogArgs args) {
        args.useCases = documents;
        auto *dialog = new DocumentsDialog(&host, std::move(args), [this](QStringList ids) { reported = ids; });
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        EXPECT_TRUE(waitFor([dialog] { return !dialog->isLoading(); }));
        return dialog;
    }
    // The documents of the operation "op-a".
    static DocumentsDialogArgs operationA() {
        DocumentsDialogArgs args;
        args.entityType = QStringLiteral("stock_operation");
        args.entityId = QStringLiteral("op-a");
        return args;
    }
    // A delete held at the service as it removes the document's link, its
    // dialog closed meanwhile.
    struct HeldDelete {
        Document doc;
        std::shared_ptr<testservice::ReplyGate> gate;
        std::optional<QCoro::Task<void>> deleting;
    };
    // Uploads "a.pdf" to op-a, confirms its delete in a dialog on op-a and
    // closes the dialog while the delete's first call is held.
    void deleteThenCloseWhileUnlinkIsHeld(HeldDelete &held) {
        held.doc = runSync(documents->upload("%PDF-1.4", QStringLiteral("op-a"), QStringLiteral("stock_operation"),
                                             QStringLiteral("a.pdf"), std::nullopt));
        QPointer<DocumentsDialog> dialog = open(operationA());
        ASSERT_EQ(dialog->documents().size(), 1);
        held.gate = service.faults().holdNext("/morlan.DocumentsService/Unlink");
        held.deleting.emplace(dialog->confirmDelete(held.doc.id));
        QDialog *confirmation = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !qobject_cast<DocumentsDialog *>(d))
                    confirmation = d;
            }
            return confirmation != nullptr;
        }));
        confirmation->done(1); // the confirmation's confirm code
        ASSERT_TRUE(waitFor([&] { return held.gate->held() == 1; }, 30000));
        dialog->close();
        ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, 30000));
    }
    QWidget host;
    QTemporaryDir dir;
    QStringList reported;
};

} // namespace

TEST_F(DocumentsDialogTest, BatchUploadRenameAndDownloadAllAsZip) {
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_operation");
    args.entityId = QStringLiteral("op-1");
    DocumentsDialog *dialog = open(args);
    ASSERT_TRUE(dialog->isBound());
    EXPECT_TRUE(dialog->documents().isEmpty());

    // "Download all" and "add" share their row in equal halves (they were
    // as narrow as their labels, which touched the borders).
    auto *downloadAll = dialog->findChild<QWidget *>(QStringLiteral("downloadAll"));
    auto *add = dialog->findChild<QWidget *>(QStringLiteral("add"));
    ASSERT_TRUE(downloadAll && add);
    EXPECT_EQ(downloadAll->width(), add->width());
    EXPECT_GT(downloadAll->width(), dialog->width() / 3);
    // Each shows its icon (download, plus) before its label.
    for (const auto &[button, glyph] : {std::pair{downloadAll, 0xE0B2}, std::pair{add, 0xE13D}}) {
        auto *icon = button->findChild<QLabel *>(QStringLiteral("kitLabelIcon"));
        ASSERT_TRUE(icon) << button->objectName().toStdString();
        EXPECT_EQ(icon->text(), AppFonts::icon(char32_t(glyph)));
        EXPECT_TRUE(icon->isVisible());
    }

    // Two files of one name from different folders, and three more.
    QDir().mkpath(dir.filePath(QStringLiteral("b")));
    for (const auto &[name, bytes] : std::initializer_list<std::pair<const char *, QByteArray>>{
             {"scan.pdf", "%PDF-1.4 a"}, {"b/scan.pdf", "%PDF-1.4 b"}, {"photo.png", "png"},
             {"notes.md", "# Notes"}, {"server.log", "line"}}) {
        picker()->files.append(std::make_shared<LocalPickedFile>(writeFile(QString::fromUtf8(name), bytes)));
    }
    dialog->noteField()->setPlainText(QStringLiteral("  delivery  "));
    runSync(dialog->attachFiles());
    ASSERT_EQ(dialog->documents().size(), 5);
    EXPECT_EQ(reported.size(), 5);
    EXPECT_EQ(dialog->documents()[0].note, QStringLiteral("delivery"));
    EXPECT_TRUE(dialog->noteField()->toPlainText().isEmpty());
    EXPECT_EQ(runSync(documents->listByEntity(QStringLiteral("op-1"), QStringLiteral("stock_operation"))).size(), 5);

    // Rename: the typed name keeps the extension in another letter case;
    // the stem alone is sent.
    const QString id = dialog->documents()[2].id; // photo.png
    QTimer::singleShot(100, [] {
        auto *rename = findTopLevel<RenameDocumentDialog>();
        ASSERT_NE(rename, nullptr);
        rename->edit()->setText(QStringLiteral("cover.docx"));
        rename->submit();
        EXPECT_FALSE(rename->errorText().isEmpty());
        rename->edit()->setText(QStringLiteral("cover.PNG"));
        rename->submit();
    });
    runSync(dialog->rename(id));
    EXPECT_TRUE(runSync(documents->getDocument(id)).filename.startsWith(QStringLiteral("cover")));
    EXPECT_TRUE(dialog->documents()[2].filename.startsWith(QStringLiteral("cover")));

    // Download of all: one ZIP, unique names, read back by python.
    QString savedAt;
    DocumentFileSaver::choosePathForTests() = [&](const QString &proposed, const QString &) {
        savedAt = dir.filePath(proposed);
        return savedAt;
    };
    runSync(dialog->downloadAll());
    ASSERT_FALSE(savedAt.isEmpty());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                 "assert z.testzip() is None; print('\\n'.join(z.namelist()))"),
                  savedAt});
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList names = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 5);
    EXPECT_TRUE(names.contains(QStringLiteral("scan.pdf")));
    EXPECT_TRUE(names.contains(QStringLiteral("scan (2).pdf")));
    dialog->close();
}

// Files picked together: the readable ones go up, and each of the others
// (empty, gone before it was read, over the upload limit) is named with why
// in one message; nothing of them reaches the service.
TEST_F(DocumentsDialogTest, APickOfSeveralUploadsTheReadableFilesAndNamesEachRefusedOne) {
    MessageLog log;
    AppTooltipNotifier::instance().setSink(&log);
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_operation");
    args.entityId = QStringLiteral("op-2");
    DocumentsDialog *dialog = open(args);
    QFile big(dir.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(DocumentsRepository::kMaxUploadBytes + 1));
    big.close();
    picker()->files = {std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("empty.txt"), {})),
                       std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("ok.txt"), "fine")),
                       std::make_shared<LocalPickedFile>(dir.filePath(QStringLiteral("gone.pdf"))),
                       std::make_shared<LocalPickedFile>(big.fileName())};
    runSync(dialog->attachFiles());

    ASSERT_EQ(dialog->documents().size(), 1);
    EXPECT_EQ(dialog->documents()[0].filename, QStringLiteral("ok.txt"));
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Upload"), 1u);
    const QStringList refused = {QStringLiteral("empty.txt: ") + kitTranslate(RefusedFiles::emptyKey),
                                 QStringLiteral("gone.pdf: ") + kitTranslate(RefusedFiles::unreadableKey),
                                 QStringLiteral("big.bin: ") + kitTranslate(RefusedFiles::tooLargeKey)};
    QStringList shown;
    for (const ResolvedAppMessage &m : log.messages) {
        if (m.status == AppMessageStatus::error) {
            EXPECT_TRUE(m.keptUntilClosed);
            shown = m.text.split(u'\n').mid(1);
        }
    }
    EXPECT_EQ(shown, refused) << log.all().toStdString();
    EXPECT_TRUE(log.has(AppMessageStatus::info, kitTranslate(TR_KEY("ws_document_uploaded"))))
        << log.all().toStdString();
    AppTooltipNotifier::instance().clearSink(&log);
    dialog->close();
}

TEST_F(DocumentsDialogTest, DeletingADocumentAnotherEntityHoldsRemovesOnlyThisLink) {
    const Document doc = runSync(documents->upload("%PDF-1.4", QStringLiteral("op-a"),
                                                   QStringLiteral("stock_operation"), QStringLiteral("a.pdf"),
                                                   std::nullopt));
    // The same document attached to a second entity.
    const Document other = runSync(documents->upload("x", QStringLiteral("op-b"), QStringLiteral("stock_operation"),
                                                     QStringLiteral("b.pdf"), std::nullopt));
    (void)other;
    addProducts({{"p1", "Bolt", "B-1"}});
    const QString stock = createTopStock(QStringLiteral("Main"));
    runSync(stocks->createJournalEntry(QStringLiteral("p1"), QStringLiteral("3"), stock, me(), std::nullopt,
                                       QStringList{doc.id}));
    ASSERT_EQ(runSync(documents->getDocument(doc.id)).links.size(), 2);

    DocumentsDialog *dialog = open(operationA());
    ASSERT_EQ(dialog->documents().size(), 1);
    QTimer::singleShot(100, [] {
        for (QWidget *w : QApplication::allWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !qobject_cast<DocumentsDialog *>(d)) {
                d->done(1); // the confirmation's confirm code
                return;
            }
        }
        ADD_FAILURE() << "no confirmation shown";
    });
    runSync(dialog->confirmDelete(doc.id));
    EXPECT_TRUE(dialog->documents().isEmpty());
    EXPECT_TRUE(reported.isEmpty());
    const Document kept = runSync(documents->getDocument(doc.id));
    ASSERT_EQ(kept.links.size(), 1);
    EXPECT_NE(kept.links[0].entityId, QStringLiteral("op-a"));
    dialog->close();
}

// The window closed while a document is being deleted: the delete is
// finished without it, and nothing of the closed window is read.
TEST_F(DocumentsDialogTest, ClosingTheWindowWhileADocumentIsDeletedFinishesTheDelete) {
    HeldDelete held;
    deleteThenCloseWhileUnlinkIsHeld(held);
    ASSERT_FALSE(HasFatalFailure());
    held.gate->open();
    runSync(std::move(*held.deleting));
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Delete"), 1u);
    EXPECT_THROW(runSync(documents->getDocument(held.doc.id)), std::exception);
}

// The window closed while a document is being deleted and the workspace
// left while its link is being removed: the delete goes no further (nothing
// is deleted with the next workspace's session), and the user is told how
// far it got in which workspace. The same for a batch of uploads.
TEST_F(DocumentsDialogTest, DeletesAndUploadsGoNoFurtherThanTheWorkspaceTheyWereAskedIn) {
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    morlan::test::MessageLog told;
    AppTooltipNotifier::instance().setSink(&told);
    const auto reset = qScopeGuard([&told] { AppTooltipNotifier::instance().clearSink(&told); });
    WorkspaceSessionService::instance().setConnected(QStringLiteral("North"));
    HeldDelete held;
    deleteThenCloseWhileUnlinkIsHeld(held);
    ASSERT_FALSE(HasFatalFailure());

    WorkspaceSessionService::instance().beginReplace();
    held.gate->open();
    runSync(std::move(*held.deleting));
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Unlink"), 1u);
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Delete"), 0u);
    EXPECT_EQ(told.texts(), QStringList{QStringLiteral("Deleting “a.pdf” stopped when the workspace was left: links "
                                                       "removed in “North”: 1 of 1; the document was not deleted.")});
    EXPECT_TRUE(runSync(documents->getDocument(held.doc.id)).links.isEmpty()); // kept, unlinked

    // A batch of uploads, the workspace left while the first is out: the
    // second file is not sent.
    WorkspaceSessionService::instance().setConnected(QStringLiteral("North"));
    told.messages.clear();
    QPointer<DocumentsDialog> again = open(operationA());
    picker()->files = {std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("one.txt"), "1")),
                       std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("two.txt"), "2"))};
    service.recorder().clear();
    auto uploadGate = service.faults().holdNext("/morlan.DocumentsService/Upload");
    QCoro::Task<void> uploading = again->attachFiles();
    ASSERT_TRUE(waitFor([&] { return uploadGate->held() == 1; }, 30000));
    WorkspaceSessionService::instance().beginReplace();
    uploadGate->open();
    runSync(std::move(uploading));
    EXPECT_EQ(service.recorder().count("/morlan.DocumentsService/Upload"), 1u);
    ASSERT_FALSE(told.messages.isEmpty());
    EXPECT_EQ(told.messages.first().text, QStringLiteral("The upload stopped when the workspace was left: files "
                                                         "uploaded to “North”: 1 of 2; the rest were not sent.\n"
                                                         "Not uploaded: two.txt"));
    again->close();
}

// Three files picked, the connection lost once the first has gone up: the
// user is told in one message, kept until closed, how many went, which did
// not and why, so that only those are uploaded again.
TEST_F(DocumentsDialogTest, AnUploadCutByALostConnectionNamesTheFilesNotUploaded) {
    const morlan::test::ScopedLanguage english(morlan::test::kEn);
    ASSERT_TRUE(english.loaded);
    morlan::test::MessageLog told;
    AppTooltipNotifier::instance().setSink(&told);
    const auto reset = qScopeGuard([&told] { AppTooltipNotifier::instance().clearSink(&told); });
    QPointer<DocumentsDialog> dialog = open(operationA());
    picker()->files = {std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("one.txt"), "1")),
                       std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("two.txt"), "2")),
                       std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("three.txt"), "3"))};
    const char *upload = "/morlan.DocumentsService/Upload";
    service.faults().add(upload, testservice::Fault{});
    service.faults().failNext(upload, grpc::Status(grpc::StatusCode::UNAVAILABLE, "connection lost"), 2);
    runSync(dialog->attachFiles());

    ASSERT_EQ(dialog->documents().size(), 1);
    EXPECT_EQ(dialog->documents()[0].filename, QStringLiteral("one.txt"));
    ASSERT_EQ(told.messages.size(), 1) << told.all().toStdString();
    const ResolvedAppMessage &said = told.messages.first();
    EXPECT_EQ(said.status, AppMessageStatus::error);
    EXPECT_TRUE(said.keptUntilClosed);
    const QStringList lines = said.text.split(u'\n');
    ASSERT_EQ(lines.size(), 3) << said.text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The upload stopped: files uploaded: 1 of 3."));
    EXPECT_EQ(lines[1], QStringLiteral("Not uploaded: two.txt, three.txt"));
    EXPECT_FALSE(lines[2].isEmpty()); // why
    dialog->close();
}

TEST_F(DocumentsDialogTest, DraftWithAFailedLoadKeepsItsIdsAndAddsNewUploads) {
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_operation");
    args.entityId = QStringLiteral("  ");
    args.initialDocumentIds = {QStringLiteral("missing-id")};
    args.showContinue = true;
    DocumentsDialog *dialog = open(args);
    EXPECT_FALSE(dialog->isBound());
    EXPECT_TRUE(dialog->documents().isEmpty());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(dialog->ids(), QStringList{QStringLiteral("missing-id")});
    picker()->files = {std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("x.txt"), "hello"))};
    runSync(dialog->attachFiles());
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], QStringLiteral("missing-id"));
    EXPECT_TRUE(runSync(documents->getDocument(reported[1])).links.isEmpty());
    dialog->close();
}

TEST_F(DocumentsDialogTest, ContinueAfterAFailedOrUnfinishedLoadKeepsTheOperationsIds) {
    const QString kept =
        runSync(documents->upload("kept", std::nullopt, std::nullopt, QStringLiteral("kept.txt"), std::nullopt)).id;
    struct Case {
        const char *name;
        QStringList ids;
        bool slow; // continue pressed while the documents' read is held at the service
    };
    for (const Case &c : {Case{"one id cannot be read", {kept, QStringLiteral("missing-id")}, false},
                          Case{"still loading", {kept}, true}}) {
        SCOPED_TRACE(c.name);
        // The slow load's answer is held until continue has been pressed.
        std::shared_ptr<testservice::ReplyGate> gate;
        if (c.slow)
            gate = service.faults().holdNext("/morlan.DocumentsService/Get");
        DocumentsDialogArgs args;
        args.initialDocumentIds = c.ids;
        args.showContinue = true;
        args.useCases = documents;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto *dialog = findTopLevel<DocumentsDialog>();
            if (!dialog || (c.slow ? gate->held() != 1 : dialog->isLoading()))
                return;
            press.stop();
            dialog->findChild<QAbstractButton *>(QStringLiteral("continue"))->click();
        });
        press.start(20);
        const std::optional<QStringList> result = runSync(showDocumentsDialog(&host, args));
        if (gate)
            gate->open(); // the answer comes to a closed dialog
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.ids);
    }

    // A file uploaded while the list still loads joins it, after it.
    const auto gate = service.faults().holdNext("/morlan.DocumentsService/Get");
    DocumentsDialogArgs args;
    args.initialDocumentIds = {kept};
    args.useCases = documents;
    auto *dialog = new DocumentsDialog(&host, args, [this](QStringList ids) { reported = ids; });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    picker()->files = {std::make_shared<LocalPickedFile>(writeFile(QStringLiteral("y.txt"), "late"))};
    runSync(dialog->attachFiles());
    EXPECT_TRUE(dialog->isLoading());
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0], kept);
    const QString uploaded = reported[1];
    gate->open();
    ASSERT_TRUE(waitFor([dialog] { return !dialog->isLoading(); }));
    EXPECT_EQ(reported, (QStringList{kept, uploaded}));
    ASSERT_EQ(dialog->documents().size(), 2);
    EXPECT_EQ(dialog->documents()[1].id, uploaded);
    dialog->close();
}

TEST(DocumentsDialogTitle, ProductLabelAndDates) {
    DocumentsDialogArgs args;
    args.title = QStringLiteral("Base");
    args.productModel = QStringLiteral("  ");
    args.productArticle = QStringLiteral("A-1");
    args.productName = QStringLiteral("Bolt");
    EXPECT_EQ(DocumentsDialog::documentsTitle(args), QStringLiteral("Base — A-1"));
    args.productArticle.reset();
    args.productName.reset();
    EXPECT_EQ(DocumentsDialog::documentsTitle(args), QStringLiteral("Base"));
    EXPECT_EQ(DocumentsDialog::formatDate(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(DocumentsDialog::formatDate(QDateTime(QDate(2024, 3, 5), QTime(7, 9), Qt::LocalTime)),
              QStringLiteral("2024-03-05 07:09"));
    EXPECT_EQ(documentIdsOrNull({}), std::nullopt);
    EXPECT_EQ(DocumentFileSaver::plainFileName(QStringLiteral("../../etc/passwd")), QStringLiteral("passwd"));
    EXPECT_EQ(DocumentFileSaver::plainFileName(QStringLiteral("C:\\x\\a<b>.pdf")), QStringLiteral("ab.pdf"));
    EXPECT_EQ(DocumentFileSaver::plainFileName(QStringLiteral("..")), QStringLiteral("file"));
}

// The note of a stock operation is a filled field in either theme: in the
// dark one it had no box at all, only its hint.
TEST(OperationNoteField, IsFilledInEitherTheme)
{
    for (const AppThemeData* theme : {&AppTheme::lightTheme(), &AppTheme::darkTheme()}) {
        AppTheme::setTheme(*theme);
        FormTextController note;
        OperationNoteWithDocuments block(&note, {}, {}, OperationNoteWithDocuments::Options{});
        block.resize(420, 300);
        block.show();
        QWidget* field = block.noteField();
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->height() > 8; }, kWaitMs)); // laid out
        const QImage picture = field->grab().toImage();
        const QColor inside = picture.pixelColor(picture.width() / 2, picture.height() - 8);
        EXPECT_EQ(inside.rgb(), KitPalette::current().fieldFill.rgb()) << (theme->dark ? "dark" : "light");
    }
    AppTheme::setTheme(AppTheme::lightTheme());
}

// The tiles keep the user's place: a rename or a delete far down the list
// makes the tiles anew without jumping back to the top, and a window made
// lower keeps the bottom edge of the list where it was (at the end, it stays
// at the end).
TEST_F(DocumentsDialogTest, TheTileListKeepsItsPlaceAcrossActionsAndItsBottomWhenLower) {
    for (int n = 1; n <= 16; ++n) {
        runSync(documents->upload("x", QStringLiteral("op-1"), QStringLiteral("stock_operation"),
                                  QStringLiteral("sheet %1.txt").arg(n), std::nullopt));
    }
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_operation");
    args.entityId = QStringLiteral("op-1");
    DocumentsDialog *dialog = open(args);
    ASSERT_EQ(dialog->documents().size(), 16);
    const auto bar = [dialog] { return dialog->tileList()->verticalScrollBar(); };
    const auto settled = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(waitFor([&] { return morlan::test::pendingTimersDone(*dialog); }));
    settled();
    ASSERT_GT(bar()->maximum(), 300);

    // A rename far down: the list stays where it was.
    const int place = bar()->maximum() - 120;
    bar()->setValue(place);
    const QString lower = dialog->documents()[13].id;
    QTimer::singleShot(0, [] {
        auto *rename = findTopLevel<RenameDocumentDialog>();
        ASSERT_NE(rename, nullptr);
        rename->edit()->setText(QStringLiteral("renamed"));
        rename->submit();
    });
    runSync(dialog->rename(lower));
    settled();
    EXPECT_TRUE(dialog->documents()[13].filename.startsWith(QStringLiteral("renamed")));
    EXPECT_EQ(bar()->value(), place);

    // A delete of the last one: the list is shorter and stays at its end.
    bar()->setValue(bar()->maximum());
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !qobject_cast<DocumentsDialog *>(d)) {
                d->done(1); // the confirmation's confirm code
                return;
            }
        }
        ADD_FAILURE() << "no confirmation shown";
    });
    runSync(dialog->confirmDelete(dialog->documents().last().id));
    settled();
    ASSERT_EQ(dialog->documents().size(), 15);
    EXPECT_GT(bar()->maximum(), 0);
    EXPECT_EQ(bar()->value(), bar()->maximum());

    // The window made lower at the end of the list: still at its end.
    const int viewport = dialog->tileList()->viewport()->height();
    dialog->resize(dialog->width(), dialog->height() - 60);
    ASSERT_TRUE(waitFor([&] { return dialog->tileList()->viewport()->height() < viewport; }));
    EXPECT_EQ(bar()->value(), bar()->maximum());

    // Higher up, the line at the bottom edge stays there.
    bar()->setValue(bar()->maximum() / 2);
    const int offset = bar()->value();
    const int tall = dialog->tileList()->viewport()->height();
    dialog->resize(dialog->width(), dialog->height() - 40);
    ASSERT_TRUE(waitFor([&] { return dialog->tileList()->viewport()->height() < tall; }));
    EXPECT_EQ(bar()->value(), offset + (tall - dialog->tileList()->viewport()->height()));
    dialog->close();
}
