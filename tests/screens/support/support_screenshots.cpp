// Screenshots of the support screens for a person to look at, written to
// the folder in MORLAN_SHOTS (default: "shots"), in MORLAN_SHOTS_LANG
// ("en" or "ru"). Run under Xvfb:
//   MORLAN_SHOTS=/tmp/shots xvfb-run -a build/ci/tests/screens/support/support_screenshots

#include "support_fixture.h"
#include "../list_picker.h"
#include "support/screenshot_session.h"
#include "support/wait.h"

#include "app/service_locator.h"
#include "core/files/local_picked_file.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "screens/support/create_issue_controller.h"
#include "screens/support/create_issue_dialog.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/issue_list_controller.h"
#include "screens/support/issue_list_screen.h"
#include "ui/kit/snackbar_presenter.h"
#include "ui/kit/snackbar_queue.h"
#include "ui/kit/snackbar_view.h"
#include "ui/theme/app_style.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QTemporaryDir>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Fixture for the picture tests: on top of SupportFixture it sets up the screenshot session, a
// settings store of its own and a host window that the dialogs take as parent. Members are
// destroyed in reverse order after TearDown, so the host and its child dialogs go before the
// settings folder and the session.
class SupportShots : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        session = std::make_unique<morlan::test::ScreenshotSession>(QStringLiteral(MORLAN_SOURCE_ROOT));
        // Settings go to a temporary folder and secrets stay in memory, so a run neither reads nor
        // changes the settings of the person running it. This comes before any screen is built,
        // since list screens take their status filter from here.
        runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
        // The provider keeps its own copy of the services, so it can still be called after this
        // local is gone.
        IssueCardServices s = servicesAs(userId, true, true);
        IssueCardServices::current() = [s] { return s; };
        // The theme is chosen before the host is first shown, so nothing has been painted in the
        // other one yet.
        if (morlan::test::ScreenshotSession::darkAsked())
            ThemeCustomizer::setTheme(ThemeMode::dark);
        host.resize(1280, 860);
        host.show();
    }
    void TearDown() override
    {
        // The provider is static and outlives the test. Putting the application's own services
        // back keeps a later test from reaching objects that belonged to this fixture.
        IssueCardServices::current() = [] { return IssueCardServices::application(); };
        LocalStorage::close();
        SupportFixture::TearDown();
    }
    // Shoots the host rather than the dialog, so the host's 1280 by 860 sets the size of these
    // pictures. Screens that are windows of their own are passed to shoot() directly.
    void save(const QString &name) { morlan::test::ScreenshotSession::shoot(&host, name); }
    std::unique_ptr<morlan::test::ScreenshotSession> session;
    QTemporaryDir prefs;
    QWidget host;
};

} // namespace

TEST_F(SupportShots, CardFilesAndLists)
{
    // The first request carries the thread shown in the cards, the second only fills the lists,
    // and the third is resolved so that the "resolved" filter has a row to show or hide.
    const UserIssue issue = createAsBob(QStringLiteral("Stock balance differs after the inventory count"));
    createAsBob(QStringLiteral("Printer does not print labels"));
    const UserIssue third = createAsBob(QStringLiteral("Scanner beeps twice"));
    runSync(issues->resolve({}, third.id, QStringLiteral("Firmware updated")));
    runSync(issues->addComment(QStringLiteral("Thanks, we are looking into it.\n\n- which **warehouse**?\n- which date?"),
                               {IssueAttachment{QStringLiteral("checklist.txt"), "1. count\n2. compare\n"}},
                               issue.id));
    // The sign-in decides who writes the comments that follow. Switching to Bob here gives the
    // thread both sides, and signIn() afterwards returns to the support account before its card is
    // opened.
    signInAs(bobId);
    runSync(issues->addComment(QStringLiteral("Main warehouse, *yesterday* evening."),
                               {IssueAttachment{QStringLiteral("count.csv"), "sku;qty\nM8;120\n"}}, issue.id));
    runSync(issues->addComment(QStringLiteral("The count of M8 bolts on the upper shelf differs by 12 pcs. "
                                              "Sheet attached."),
                               {}, issue.id));
    signIn();

    {
        auto *card = new IssueCardDialog(&host, true, issue.id, std::nullopt);
        card->show();
        // Both conditions are needed: the issue is empty until the first load has arrived, and a
        // poll still running could change the card while it is being drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->polling(); }, kWaitMs));
        save(QStringLiteral("issue_card"));
        // Narrow, every message wraps into more lines and still shows all of them.
        card->resize(420, card->height());
        save(QStringLiteral("issue_card_narrow"));
        showIssueRemoteFilesDialog(card, card->controller()->issue()->openingFiles(), issue.id);
        save(QStringLiteral("issue_files"));
        // The call above leaves no pointer to its dialog here, so the dialog is looked up by type
        // among the top-level windows. It is closed before the card it was opened from.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *files = qobject_cast<IssueFilesDialog *>(w))
                files->reject();
        }
        card->reject();
        // Runs the event loop for a moment, so that work queued by the closing is done before the
        // next block opens a screen.
        QTest::qWait(100);
    }
    {
        // Without a parent the screen is a window of its own, and nothing else deletes it: hence
        // the explicit delete at the end of the block.
        auto *admin = new IssueListScreen(true);
        admin->resize(1280, 860);
        admin->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !admin->controller()->loadRunning(); }, kWaitMs));
        std::fprintf(stderr, "admin rows %d of %d\n", int(admin->controller()->items().size()), int(admin->controller()->total));
        admin->controller()->setSelected(issue.id, true);
        QTest::qWait(400);
        morlan::test::ScreenshotSession::shoot(admin, QStringLiteral("admin_issues"));
        // "Resolved" ticked, a resolved request selected, "Resolved"
        // unticked: the request leaves the selection with the rows.
        runSync(admin->controller()->toggleStatus(QStringLiteral("resolved")));
        // The first request is still selected from the picture before. Clearing it leaves the
        // resolved one as the whole selection, so the last picture of this block should show
        // nothing selected.
        admin->controller()->deselectAllFiltered();
        admin->controller()->setSelected(third.id, true);
        QTest::qWait(400);
        morlan::test::ScreenshotSession::shoot(admin, QStringLiteral("admin_issues_resolved_selected"));
        // The second toggle of the same status takes back the first.
        runSync(admin->controller()->toggleStatus(QStringLiteral("resolved")));
        QTest::qWait(400);
        morlan::test::ScreenshotSession::shoot(admin, QStringLiteral("admin_issues_resolved_hidden"));
        delete admin;
    }
    {
        // Both halves of the switch matter: the sign-in changes who the service sees, and the new
        // provider changes who the screens believe is looking, here without the admin and root
        // rights.
        signInAs(bobId);
        IssueCardServices s = servicesAs(bobId, false, false);
        IssueCardServices::current() = [s] { return s; };
        std::fprintf(stderr, "mine\n");
        // Stored before the screen is built, because that is when the filter is picked up. Left at
        // its default, the list would open without the resolved request.
        runSync(LocalStorage::setListFilterSet(IssueListController::filterName(false),
                                               {QStringLiteral("open"), QStringLiteral("in_progress"),
                                                QStringLiteral("resolved")}));
        auto *mine = new IssueListScreen(false);
        std::fprintf(stderr, "made\n");
        mine->resize(1280, 860);
        std::fprintf(stderr, "resized\n");
        mine->show();
        std::fprintf(stderr, "shown\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mine->controller()->loadRunning(); }, kWaitMs));
        std::fprintf(stderr, "own rows %d of %d\n", int(mine->controller()->items().size()), int(mine->controller()->total));
        QTest::qWait(400);
        morlan::test::ScreenshotSession::shoot(mine, QStringLiteral("my_issues"));
        std::fprintf(stderr, "reporter card\n");
        // The same request as in the first card, now seen with Bob's services.
        auto *card = new IssueCardDialog(&host, std::nullopt, issue.id, std::nullopt);
        card->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->polling(); }, kWaitMs));
        save(QStringLiteral("issue_card_reporter"));
        card->reject();
        CreateIssueController::Env env;
        env.services = s;
        // Stands in for collecting real logs: it returns 2048 fixed bytes at once. The lambda
        // captures nothing, so the coroutine depends on no state that could be gone when it
        // resumes.
        env.buildArchive = [](QString) -> QCoro::Task<SupportLogArchive> {
            co_return SupportLogArchive{QStringLiteral("morlan-logs-20261214.zip"), QByteArray(2048, 'z')};
        };
        std::fprintf(stderr, "create\n");
        auto *create = new CreateIssueDialog(&host, new CreateIssueController(env));
        create->show();
        create->summaryField()->setText(QStringLiteral("Cannot print the supply plan"));
        save(QStringLiteral("create_issue"));
        create->reject();
        delete mine;
    }
}

// The files of a new request after a pick of several, some of them refused:
// the readable ones listed, the others named with why in one message.
TEST_F(SupportShots, DraftFilesWithSomeRefused)
{
    // The registry is shared by the tests of this program, so the picker is registered only if an
    // earlier test has not done so.
    if (!getIt().isRegistered<FilePicker>())
        getIt().registerLazySingleton<FilePicker>([] { return std::static_pointer_cast<FilePicker>(morlan::test::picker()); });
    QTemporaryDir folder;
    // Gives a file its length through resize(), so even the one over the size limit needs no
    // content in memory.
    const auto file = [&](const QString &name, qint64 size) {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.resize(size);
        return std::make_shared<LocalPickedFile>(folder.filePath(name));
    };
    // Two files are acceptable and three are refused, each for a different reason: "empty.txt" has
    // no bytes, "moved.pdf" was never created, and "video.mp4" is one byte over the limit.
    morlan::test::picker()->files = {file(QStringLiteral("inventory.csv"), 2400), file(QStringLiteral("empty.txt"), 0),
                                     std::make_shared<LocalPickedFile>(folder.filePath(QStringLiteral("moved.pdf"))),
                                     file(QStringLiteral("scan.png"), 81000),
                                     file(QStringLiteral("video.mp4"), IssueFilesDialog::kMaxFileBytes + 1)};
    // The returned task ends only when the dialog closes, so it is kept and awaited at the end.
    auto shown = showIssueAttachmentsDialog(&host, {});
    IssueFilesDialog *files = nullptr;
    // The assignment inside the condition is what leaves the pointer set for the steps below once
    // a visible dialog is found.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((files = qobject_cast<IssueFilesDialog *>(w)) && files->isVisible())
                return true;
        return false;
    }, kWaitMs));
    // Installed before the files are attached, so that the message about the refused ones has a
    // place to appear.
    SnackbarPresenter *presenter = SnackbarPresenter::install(&host);
    runSync(files->attachFiles());
    // The message kept until closed has come in and stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->queue()->phase() == SnackbarQueue::Phase::Shown; }, kWaitMs));
    morlan::test::settle();
    // The message floats in a window of its own above the dialog: the
    // screen's picture shows both.
    const QRect area(host.mapToGlobal(QPoint(0, 0)), host.size());
    // Window id 0 stands for the whole screen, which is why the area is given in global
    // coordinates.
    QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(QDir(morlan::test::ScreenshotSession::folder()).filePath(QStringLiteral("issue_files_refused.png")));
    // Closing comes first: awaiting the task with the dialog still open would wait for an answer
    // nobody gives.
    files->reject();
    runSync(std::move(shown));
    // The picker is shared between tests and would otherwise keep pointing at files in a folder
    // removed with this test.
    morlan::test::picker()->files.clear();
}
