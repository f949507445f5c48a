// The session ends at the service while a file dialog is open over a dialog
// of the session, as when the bell's poll finds it expired: the file dialog
// and the dialog under it close, nothing is written or added, the work that
// opened the file dialog ends, and the user is on the sign-in page. The
// session ends from inside whatever event loop shows the file dialog; in the
// last two cases from inside the loop Qt runs itself for a question of the
// file dialog ("replace it?", "file not found"), with the file dialog's
// accept() on the stack under it. In the sanitizer build any memory fault
// ends the test.

#include "tour_driver.h"

#include "app/navigation/route_names.h"
#include "app/service_locator.h"
#include "app/session/auth_service.h"
#include "core/errors/session_expired_exception.h"
#include "data/tokens/auth_token_manager.h"
#include "domain/documents/documents_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "screens/shared/documents/documents_dialog.h"
#include "screens/support/issue_files_dialog.h"
#include "ui/kit/kit_dialog_runner.h"

#include "auth_sessions.h"
#include "jwt_helper.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using morlan::test::runSync;
using tour::TourDriver;

namespace {

template <typename T>
T* shownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Calls `act` with the file dialog once one is shown, from whatever event
// loop shows it (as the bell's poll would find the session expired);
// `acted` tells when it has run.
class OnFileDialog {
public:
    explicit OnFileDialog(std::function<void(QFileDialog*)> act)
    {
        QObject::connect(&_poll, &QTimer::timeout, [this, act = std::move(act)] {
            QFileDialog* dialog = shownDialog<QFileDialog>();
            if (!dialog || acted)
                return;
            acted = true;
            _poll.stop();
            act(dialog);
        });
        _poll.start(20);
    }
    bool acted = false;

private:
    QTimer _poll;
};

// Calls `act` with the message box Qt shows over `owner` (a file dialog's
// own question) once it is up, from inside the loop Qt runs for it.
class OnQuestion {
public:
    OnQuestion(const QPointer<QFileDialog>& owner, std::function<void(QMessageBox*)> act)
    {
        QObject::connect(&_poll, &QTimer::timeout, [this, &owner, act = std::move(act)] {
            if (!owner || acted)
                return;
            for (QMessageBox* box : owner->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
                if (!box->isVisible())
                    continue;
                acted = true;
                _poll.stop();
                act(box);
                return;
            }
        });
        _poll.start(20);
    }
    bool acted = false;

private:
    QTimer _poll;
};

// The file name field and the accept button ("Save", "Open") of Qt's own
// file dialog.
QLineEdit* fileNameField(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QPushButton* acceptButton(QFileDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    return box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                        : QDialogButtonBox::Open);
}

// Types `name` into the file dialog's name field, as a user would: with the
// dialog active and the field focused (a field without focus adds what it
// names to what the list had selected, rather than replacing it), and waits
// until that file alone is chosen and the accept button takes it. The
// dialog reads the folder on a thread of its own: on a busy machine this
// waits for that. On failure the dialog is rejected, so that the work
// waiting on it ends, and the reason is given.
::testing::AssertionResult typeFileName(QFileDialog* dialog, const QString& folder, const QString& name)
{
    dialog->setDirectory(folder);
    QLineEdit* field = fileNameField(dialog);
    QPushButton* accept = acceptButton(dialog);
    if (!field || !accept) {
        dialog->reject();
        return ::testing::AssertionFailure() << "the file dialog has no name field or accept button";
    }
    dialog->activateWindow();
    field->setFocus();
    if (!TourDriver::waitUntil([&] { return dialog->isActiveWindow() && field->hasFocus(); })) {
        dialog->reject();
        return ::testing::AssertionFailure() << "the file dialog never took the focus";
    }
    field->clear();
    QTest::keyClicks(field, name);
    const QStringList chosen{QDir(folder).filePath(name)};
    if (!TourDriver::waitUntil([&] { return dialog->selectedFiles() == chosen && accept->isEnabled(); })) {
        const QStringList files = dialog->selectedFiles();
        dialog->reject();
        return ::testing::AssertionFailure() << "the file dialog chose " << files.join(QLatin1String(", ")).toStdString()
                                             << " for " << name.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The service ends the user's sessions, and the client's next call finds
// out: its access token has expired and the refresh is refused. The alert
// that says so is answered; then the user must be on the sign-in page.
void endSessionAtTheService(TourDriver& tour)
{
    const std::string owner = tour.demo().ownerId;
    AuthTokenManager& tokens = getIt().get<AuthTokenManager>();
    ASSERT_TRUE(tokens.cached());
    const QString refresh = tokens.cached()->refreshToken;
    const QString expired =
        QString::fromStdString(testservice::issueAccessToken(tour.service().state(), owner, std::chrono::seconds(-10)));
    runSync(tokens.save(TokenPair{expired, refresh}));
    testservice::endSessionsOf(tour.service().state(), owner);

    QCoro::Task<qint64> poll = getIt().getShared<NotificationsUseCases>()->unreadCount();
    ASSERT_TRUE(TourDriver::waitUntil([] { return !AuthService::instance().isSignedIn(); }));
    // Every window of the session is gone before the alert comes.
    EXPECT_EQ(KitDialogRunner::runningCount(), 0);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(TourDriver::waitUntil([&] {
        alert = qobject_cast<QMessageBox*>(shownDialog<QMessageBox>());
        return alert && alert->objectName() == QLatin1String("sessionExpiredDialog");
    }));
    alert->accept();
    EXPECT_TRUE(TourDriver::waitUntil([&] { return tour.route() == RouteNames::login; })) << tour.route().toStdString();
    EXPECT_THROW(runSync(std::move(poll)), SessionExpiredException);
}

// The documents dialog of a stock operation with one document, "note.txt",
// shown with its list read, the owner signed in to "Demo warehouse".
struct OpenDocuments {
    Document doc;
    QCoro::Task<std::optional<QStringList>> shown;
    QPointer<DocumentsDialog> dialog; // none when it never showed its document
};

OpenDocuments openDocumentsOfAnOperation(TourDriver& tour)
{
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    tour.connectWorkspace(QStringLiteral("Demo warehouse"));
    const Document doc = runSync(getIt().getShared<DocumentsUseCases>()->upload(
        QByteArrayLiteral("delivery note"), QStringLiteral("op-session-end"), QStringLiteral("stock_operation"),
        QStringLiteral("note.txt"), std::nullopt));
    DocumentsDialogArgs args;
    args.entityType = QStringLiteral("stock_operation");
    args.entityId = QStringLiteral("op-session-end");
    OpenDocuments opened{doc, showDocumentsDialog(tour.window(), args), QPointer<DocumentsDialog>()};
    QPointer<DocumentsDialog> dialog;
    const bool shown = TourDriver::waitUntil([&] {
        dialog = shownDialog<DocumentsDialog>();
        return dialog && !dialog->isLoading() && dialog->documents().size() == 1;
    });
    if (shown)
        opened.dialog = dialog;
    return opened;
}

// The request files dialog of a new support request, shown to the owner,
// and a file "photo.txt" in `folder` to pick.
struct OpenRequestFiles {
    QString picked;
    QCoro::Task<std::optional<QList<IssueAttachment>>> shown;
    QPointer<IssueFilesDialog> dialog; // none when it never showed
};

OpenRequestFiles openRequestFiles(TourDriver& tour, const QTemporaryDir& folder)
{
    tour.signIn(TourDriver::ownerEmail(), TourDriver::ownerPassword());
    const QString picked = folder.filePath(QStringLiteral("photo.txt"));
    QFile file(picked);
    if (!file.open(QIODevice::WriteOnly) || file.write("bytes") != 5)
        ADD_FAILURE() << "could not write " << picked.toStdString();
    file.close();
    OpenRequestFiles opened{picked, showIssueAttachmentsDialog(tour.window(), {}, std::nullopt),
                            QPointer<IssueFilesDialog>()};
    QPointer<IssueFilesDialog> dialog;
    if (TourDriver::waitUntil([&] { return (dialog = shownDialog<IssueFilesDialog>()) != nullptr; }))
        opened.dialog = dialog;
    return opened;
}

} // namespace

// "Download" of a document in the documents dialog, its save dialog left
// open with a file name typed in.
TEST(SessionEndOverFileDialogs, ASaveDialogOverTheDocumentsDialog)
{
    TourDriver tour;
    OpenDocuments opened = openDocumentsOfAnOperation(tour);
    const QPointer<DocumentsDialog> documents = opened.dialog;
    ASSERT_TRUE(documents);
    QCoro::Task<std::optional<QStringList>> shown = std::move(opened.shown);
    const Document doc = opened.doc;
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("note.txt"));
    QPointer<QFileDialog> save;
    OnFileDialog onSave([&](QFileDialog* dialog) {
        save = dialog;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->parentWidget(), documents.data());
        dialog->setDirectory(folder.path());
        dialog->selectFile(target);
        endSessionAtTheService(tour);
    });
    QCoro::Task<> download = documents->download(doc.id);
    ASSERT_TRUE(TourDriver::waitUntil([&] { return onSave.acted; }));

    runSync(std::move(download));
    runSync(std::move(shown));
    EXPECT_TRUE(TourDriver::waitUntil([&] { return !save && !documents; }));
    EXPECT_FALSE(QFile::exists(target));
}

// "Add" of the request files dialog (the files of a new support request),
// its open-file dialog left open with a file chosen.
TEST(SessionEndOverFileDialogs, AnOpenFileDialogOverTheRequestFilesDialog)
{
    TourDriver tour;
    QTemporaryDir folder;
    OpenRequestFiles opened = openRequestFiles(tour, folder);
    const QPointer<IssueFilesDialog> files = opened.dialog;
    ASSERT_TRUE(files);
    QCoro::Task<std::optional<QList<IssueAttachment>>> shown = std::move(opened.shown);
    const QString picked = opened.picked;
    QPointer<QFileDialog> open;
    OnFileDialog onOpen([&](QFileDialog* dialog) {
        open = dialog;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->parentWidget(), files.data());
        dialog->setDirectory(folder.path());
        dialog->selectFile(picked);
        endSessionAtTheService(tour);
    });
    QCoro::Task<> attach = files->attachFiles();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return onOpen.acted; }));

    runSync(std::move(attach));
    EXPECT_EQ(runSync(std::move(shown)), std::nullopt);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return !open && !files; }));
}

// "Download" in the documents dialog, a file name that exists typed into the
// save dialog and "Save" pressed: Qt asks "replace it?" in a loop of its own,
// inside the save dialog's accept(), and the session ends while it asks. The
// question goes, the file stays as it was, and the save dialog and the
// dialog under it are deleted only once that loop has returned.
TEST(SessionEndOverFileDialogs, TheOverwriteQuestionOfASaveDialogOverTheDocumentsDialog)
{
    TourDriver tour;
    OpenDocuments opened = openDocumentsOfAnOperation(tour);
    const QPointer<DocumentsDialog> documents = opened.dialog;
    ASSERT_TRUE(documents);
    QCoro::Task<std::optional<QStringList>> shown = std::move(opened.shown);
    const Document doc = opened.doc;
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("kept.txt"));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
    existing.close();

    QPointer<QFileDialog> save;
    QPointer<QMessageBox> question;
    bool questionClosed = false;
    OnQuestion onQuestion(save, [&](QMessageBox* box) {
        question = box;
        endSessionAtTheService(tour);
        questionClosed = !box->isVisible();
        if (!questionClosed)
            box->reject(); // the loop must end for the test to go on
    });
    OnFileDialog onSave([&](QFileDialog* dialog) {
        save = dialog;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        ASSERT_TRUE(typeFileName(dialog, folder.path(), QStringLiteral("kept.txt")));
        acceptButton(dialog)->click(); // returns once the question's loop has returned
    });
    QCoro::Task<> download = documents->download(doc.id);
    ASSERT_TRUE(TourDriver::waitUntil([&] { return onSave.acted; }));

    EXPECT_TRUE(onQuestion.acted) << "the overwrite question was never asked";
    EXPECT_TRUE(questionClosed) << "the question stayed up after the session ended";
    runSync(std::move(download));
    runSync(std::move(shown));
    EXPECT_TRUE(TourDriver::waitUntil([&] { return !save && !documents && !question; }));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArrayLiteral("kept"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
    EXPECT_EQ(tour.route(), RouteNames::login);
}

// "Add" in the request files dialog, a file chosen in the open dialog and
// taken away by another program before "Open" is pressed: Qt says "file not
// found" in a loop of its own, inside the open dialog's accept(), and the
// session ends while it says so. The warning goes, nothing is added, and the
// dialogs are deleted only once that loop has returned.
TEST(SessionEndOverFileDialogs, TheFileNotFoundWarningOfAnOpenDialogOverTheRequestFilesDialog)
{
    TourDriver tour;
    QTemporaryDir folder;
    OpenRequestFiles opened = openRequestFiles(tour, folder);
    const QPointer<IssueFilesDialog> files = opened.dialog;
    ASSERT_TRUE(files);
    QCoro::Task<std::optional<QList<IssueAttachment>>> shown = std::move(opened.shown);
    const QString picked = opened.picked;
    QPointer<QFileDialog> open;
    QPointer<QMessageBox> warning;
    bool warningClosed = false;
    OnQuestion onWarning(open, [&](QMessageBox* box) {
        warning = box;
        endSessionAtTheService(tour);
        warningClosed = !box->isVisible();
        if (!warningClosed)
            box->reject(); // the loop must end for the test to go on
    });
    OnFileDialog onOpen([&](QFileDialog* dialog) {
        open = dialog;
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        ASSERT_TRUE(typeFileName(dialog, folder.path(), QStringLiteral("photo.txt")));
        if (!QFile::remove(picked)) {
            dialog->reject();
            FAIL() << "the chosen file could not be taken away";
        }
        acceptButton(dialog)->click(); // returns once the warning's loop has returned
    });
    QCoro::Task<> attach = files->attachFiles();
    ASSERT_TRUE(TourDriver::waitUntil([&] { return onOpen.acted; }));

    EXPECT_TRUE(onWarning.acted) << "the file-not-found warning was never shown";
    EXPECT_TRUE(warningClosed) << "the warning stayed up after the session ended";
    runSync(std::move(attach));
    EXPECT_EQ(runSync(std::move(shown)), std::nullopt);
    EXPECT_TRUE(TourDriver::waitUntil([&] { return !open && !files && !warning; }));
    EXPECT_EQ(tour.route(), RouteNames::login);
}
