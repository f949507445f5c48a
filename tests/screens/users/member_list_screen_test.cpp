// The user administration page over its controller and the local test
// service: the selection toolbar's rules, the bulk actions (block and
// unblock at once, delete after one confirmation), the single delete's
// confirmation and the create button while the dialog is prepared.

#include "member_list_fixture.h"
#include "../list_refresh_check.h"
#include "support/shown_dialog.h"
#include "support/wait.h"

#include "app/controller_registry.h"
#include "core/config/app_assets.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/storage/theme_customizer.h"
#include "screens/users/admin_users_table_box.h"
#include "screens/users/member_list_screen.h"
#include "ui/kit/delete_confirm_content.h"
#include "ui/kit/list/list_bulk_texts.h"
#include "ui/kit/form_modal_template.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/list/list_table_box.h"
#include "ui/kit/my_text.h"
#include "ui/kit/table/generic_table.h"
#include "ui/kit/table/generic_table_header_view.h"
#include "ui/kit/table/generic_table_view.h"

#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using morlan::test::runSync;
using morlan::test::shownDialog;
using morlan::test::kWaitMs;

namespace {

// Runs the page over the fixture's accounts. The tests press its buttons, or call the methods
// behind them, and judge by the recorded calls and the controller's state. After set-up the
// fixture's own controller pointer is empty, so row() must not be used here; at() takes its place.
class MemberListScreenTest : public MemberListFixture {
protected:
    void SetUp() override
    {
        MemberListFixture::SetUp();
        c = controller.release(); // the registry owns the screen's controller
        screen = new MemberListScreen(c);
        screen->resize(1200, 800);
        screen->show();
        // The table asks for its first page itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->isLoading() && !at(carol).id.isEmpty(); }, kWaitMs));
    }
    void TearDown() override
    {
        // Open dialogs close and their runs end (the runner deletes each
        // dialog it closed) before the screen goes.
        EXPECT_TRUE(morlan::test::rejectDialogsUntil([] {
            // Hidden windows are listed too, so this waits until the dialogs are deleted and not
            // merely closed.
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<QDialog*>(w); });
        }));
        // The screen uses the controller, so it goes first. Events still queued are then handled
        // while the client and the service exist.
        delete screen;
        ControllerRegistry::instance().remove<MemberListController>();
        QCoreApplication::processEvents();
        MemberListFixture::TearDown();
    }
    User at(const QString& id) const
    {
        for (const User& u : c->users())
            if (u.id == id)
                return u;
        return {};
    }
    // The toolbar follows the controller on the next frame.
    bool toolbarShows(bool bulkOn, int selected)
    {
        const QString text = kitTranslate(TR_KEY("admin_selected")) + QStringLiteral(" - ") + QString::number(selected);
        return QTest::qWaitFor([&] {
            // Two flags, because a mixed state must match neither expectation: with one of three
            // buttons enabled, all is false and any is true, so the wait goes on until the three
            // agree.
            bool all = true, any = false;
            for (QToolButton* b : bulk()) {
                all = all && b->isEnabled();
                any = any || b->isEnabled();
            }
            return all == bulkOn && any == bulkOn && screen->selectionText()->text() == text;
        }, kWaitMs);
    }
    QList<QToolButton*> bulk() const { return {screen->blockButton(), screen->unblockButton(), screen->deleteButton()}; }
    // The open deletion confirmation, with its content.
    DeleteConfirmContent* confirmation()
    {
        auto* dialog = shownDialog<FormModalTemplate>();
        return dialog ? dialog->findChild<DeleteConfirmContent*>() : nullptr;
    }
    QString messageOf(DeleteConfirmContent* content)
    {
        QStringList texts;
        for (MyText* t : content->findChildren<MyText*>())
            texts << t->text();
        // The separator keeps the end of one text and the start of the next from forming a phrase
        // that no label shows.
        return texts.join(QLatin1Char('|'));
    }

    MemberListController* c = nullptr;
    MemberListScreen* screen = nullptr;
};

} // namespace

TEST_F(MemberListScreenTest, BulkButtonsNeedASelectionAndNoBusyUser)
{
    EXPECT_TRUE(toolbarShows(false, 0));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());

    // Pressed while disabled, they send nothing.
    screen->_submitBlockSelectedUsers();
    screen->_showDeleteSelectedUsersDialog();
    EXPECT_EQ(calls("BlockUsersArray"), 0);
    // A short wait, since proving that nothing opens always takes the full time.
    EXPECT_FALSE(shownDialog<FormModalTemplate>(200));

    c->setUserSelected(true, bob);
    EXPECT_TRUE(toolbarShows(true, 1));

    // Any busy user, the one being created too, disables them and refresh.
    for (const QString& key : {carol, MemberListController::createBusyKey}) {
        c->beginUserBusy(key);
        EXPECT_TRUE(toolbarShows(false, 1)) << key.toStdString();
        EXPECT_FALSE(screen->refreshButton()->isEnabled());
        screen->_submitUnblockSelectedUsers();
        EXPECT_EQ(calls("UnblockUsersArray"), 0);
        c->endUserBusy(key);
        EXPECT_TRUE(toolbarShows(true, 1));
        EXPECT_TRUE(screen->refreshButton()->isEnabled());
    }

    // A search that hides the selected user: the count and the buttons
    // follow what the actions would take, nothing.
    auto* box = screen->findChild<ListTableBox*>();
    ASSERT_TRUE(box);
    QTest::keyClicks(box->table()->searchEdit(), QStringLiteral("carol@"));
    // The search text is checked as well as the loading state, because right after the typing the
    // controller may not have started the new load yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->search() == QStringLiteral("carol@") && !c->isLoading(); }, kWaitMs));
    EXPECT_TRUE(toolbarShows(false, 0));
    screen->_submitBlockSelectedUsers();
    EXPECT_EQ(calls("BlockUsersArray"), 0);
    box->table()->searchEdit()->selectAll();
    QTest::keyClick(box->table()->searchEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->search().isEmpty() && at(bob).id == bob; }, kWaitMs));
    // Bob was never deselected, only hidden: once his row is back he counts again without another
    // click.
    EXPECT_TRUE(toolbarShows(true, 1));

    // Select-all counts ids the table has not loaded.
    runSync(c->selectAllFilteredAsync());
    const int all = c->selectedUsersCount();
    // Ann, Bob and Carol at least; the toolbar is then held to the exact number the controller
    // gives.
    EXPECT_GE(all, 3);
    EXPECT_TRUE(toolbarShows(true, all));
}

TEST_F(MemberListScreenTest, AFailedRefreshSaysTheListCouldNotBeLoaded)
{
    // Dave is added at the service only, so the page can show him just by loading the list again.
    expectAFailedReloadSaysSoAndRetries(service, screen, screen->refreshButton(), "/morlan.RootService/ListUsers",
                                        int(c->users().size()), [&] { add("dave@example.test", "Dave", 8); });
}

TEST_F(MemberListScreenTest, BlockAndUnblockAskNothingDeletingTheSelectionAsksOnce)
{
    c->setUserSelected(true, bob);
    ASSERT_TRUE(toolbarShows(true, 1));
    screen->blockButton()->click();
    // The call is counted while its answer may still be under way, so the end of the busy state
    // has to be awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("BlockUsersArray") == 1 && !c->hasBusyUsers(); }, kWaitMs));
    EXPECT_FALSE(shownDialog<FormModalTemplate>(200));
    EXPECT_TRUE(stored(bob).blocked());
    // Selected again because a successful bulk action empties the selection.
    c->setUserSelected(true, bob);
    ASSERT_TRUE(toolbarShows(true, 1));
    screen->unblockButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("UnblockUsersArray") == 1 && !c->hasBusyUsers(); }, kWaitMs));
    EXPECT_FALSE(stored(bob).blocked());

    // A failed bulk delete closes its confirmation and keeps the selection.
    c->setUserSelected(true, bob);
    c->setUserSelected(true, carol);
    // The toolbar follows with a delay, and a click on a button that is still disabled does
    // nothing.
    ASSERT_TRUE(toolbarShows(true, 2));
    screen->deleteButton()->click();
    DeleteConfirmContent* content = confirmation();
    ASSERT_TRUE(content);
    EXPECT_TRUE(messageOf(content).contains(kitTranslate(TR_KEY("admin_delete_user_warning"))));
    // The confirmation names the number of users it deletes.
    EXPECT_TRUE(messageOf(content).contains(listCountedText(TR_KEY("admin_bulk_count"), 2))) << messageOf(content).toStdString();
    service.faults().failNext("/morlan.RootService/DeleteUsersArray", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    // The content may be deleted together with its dialog while the wait runs. The guarded pointer
    // turns null then, where the plain one would dangle, so null and hidden both count as closed.
    QPointer<DeleteConfirmContent> guard(content);
    content->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kWaitMs));
    EXPECT_EQ(calls("DeleteUsersArray"), 1);
    EXPECT_EQ(c->selectedUserIds(), (QStringList{bob, carol}));

    // Confirmed again, both go.
    ASSERT_TRUE(toolbarShows(true, 2));
    screen->deleteButton()->click();
    content = confirmation();
    ASSERT_TRUE(content);
    guard = content;
    content->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kWaitMs));
    // The failed attempt is counted too, so one more request brings the number to two.
    EXPECT_EQ(calls("DeleteUsersArray"), 2);
    EXPECT_FALSE(c->hasSelectedUsers());
    EXPECT_TRUE(at(bob).id.isEmpty());
    EXPECT_TRUE(at(carol).id.isEmpty());
}

TEST_F(MemberListScreenTest, ARowButtonIsNoPressOnTheTable)
{
    // A row's own button takes its press: the table under it neither moves
    // its current cell nor selects one (it was left pressed, its cell
    // painted as selected, while the button's dialog was open).
    GenericTableView* view = screen->tableBox()->table()->view();
    QWidget* remove = nullptr;
    // The row buttons may appear later than the row data, so the search is repeated until one is
    // there and visible.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        remove = view->viewport()->findChild<QWidget*>(QStringLiteral("delete"));
        return remove != nullptr && remove->isVisible();
    }, kWaitMs));
    const QModelIndex before = view->currentIndex();
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    DeleteConfirmContent* content = confirmation();
    ASSERT_TRUE(content);
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    // The cell that was current before the press must still be so; the selection alone would not
    // show that the press had moved it.
    EXPECT_EQ(view->currentIndex(), before);
    // Closes the whole dialog, as the content is only a widget inside it.
    content->window()->close();
}

TEST_F(MemberListScreenTest, AFailedSingleDeleteKeepsItsConfirmationUsable)
{
    screen->_showDeleteUserDialog(at(carol));
    DeleteConfirmContent* content = confirmation();
    ASSERT_TRUE(content);
    EXPECT_TRUE(messageOf(content).contains(kitTranslate(TR_KEY("admin_delete_user_warning"))));
    service.faults().failNext("/morlan.RootService/DeleteUser", grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    content->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls("DeleteUser") == 1 && !c->hasBusyUsers(); }, kWaitMs));
    // Unlike the bulk delete, a failed single delete leaves the dialog open, so that the same
    // button can be pressed again.
    EXPECT_TRUE(content->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->confirmButton()->isEnabled(); }, kWaitMs));
    EXPECT_EQ(at(carol).id, carol);

    QPointer<DeleteConfirmContent> guard(content);
    // The fault was meant for one call, so the same dialog now succeeds and closes: two requests
    // in all.
    content->confirmButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, kWaitMs));
    EXPECT_EQ(calls("DeleteUser"), 2);
    EXPECT_TRUE(at(carol).id.isEmpty());
}

TEST_F(MemberListScreenTest, TheCreateButtonIgnoresPressesWhileTheDialogIsPrepared)
{
    int roleReads = 0;
    // The delay of 300 ms holds the preparation open long enough for the further presses, and the
    // counter shows how often it was started. It is a local captured by reference, so the test
    // must wait for the end of the preparation before it returns.
    c->setRoleSource([this, &roleReads]() -> QCoro::Task<QList<AclRole>> {
        ++roleReads;
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        co_return QList<AclRole>(roles);
    });
    screen->createButton()->click();
    // Checked without waiting: the flag has to be set before click() returns, or a second press
    // could slip in.
    EXPECT_TRUE(screen->isOpeningCreateDialog());
    EXPECT_FALSE(screen->createButton()->isEnabled());
    // The direct call tests the method's own guard; the click after it tests the disabled button.
    screen->_showCreateUserDialog();
    screen->createButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isOpeningCreateDialog(); }, kWaitMs));
    EXPECT_EQ(roleReads, 1) << "the presses while it was prepared did nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->createButton()->isEnabled(); }, kWaitMs));
}

// The status column holds its words whole in either language, after a
// change of language too (the column keeps its width then).
TEST_F(MemberListScreenTest, TheStatusColumnHoldsItsWordsInEitherLanguage)
{
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    GenericTable* table = screen->findChild<ListTableBox*>()->table();
    int statusColumn = -1;
    // The column is looked up by its field, so the test does not depend on the order of the
    // columns.
    for (int i = 0; i < table->params().columns.size(); ++i) {
        if (table->params().columns.at(i).field == QLatin1String("status"))
            statusColumn = i;
    }
    ASSERT_GE(statusColumn, 0);
    for (const char* code : {"en", "ru"}) {
        runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code))));
        ThemeCustomizer::notify();
        const QString title = kitTranslate(TR_KEY("status"));
        // The header takes the new language some time after the notification; measuring earlier
        // could compare the new words with the old layout.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return table->view()->model()->headerData(statusColumn, Qt::Horizontal).toString() == title;
        }, kWaitMs)) << code;
        const QModelIndex cell = table->view()->model()->index(0, statusColumn);
        // The cell's own font is used, since the width of a word depends on it.
        const QFont font = cell.data(Qt::FontRole).value<QFont>();
        const QMargins padding = table->params().columns.value(statusColumn).cellPadding.value_or(QMargins(4, 0, 4, 0));
        for (const QString& key : {TR_KEY("admin_status_active"), TR_KEY("admin_status_blocked")}) {
            // The word and the padding on both sides must fit: with the default margins, a word 60
            // pixels wide needs 68. Both words are measured because either can be the longer one,
            // depending on the language.
            const int needed = QFontMetrics(font).horizontalAdvance(kitTranslate(key)) + padding.left() + padding.right();
            EXPECT_GE(table->view()->header()->sectionSize(statusColumn), needed) << code << " " << key.toStdString();
        }
    }
    // Language, texts and asset folder are shared by the whole process, so they are put back for
    // the tests that follow.
    ThemeCustomizer::resetForTesting();
    Translator::reset();
    AppAssets::setBaseDir({});
}
