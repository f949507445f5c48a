// The support dialogs and pages headless: the card's thread and composer,
// the draft file limits, the compose dialog's OK button, and what each list
// page shows.

#include "support_fixture.h"
#include "../list_picker.h"

#include "app/service_locator.h"
#include "core/i18n/text_keys.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "core/storage/theme_customizer.h"
#include "data/admin/root_repository_impl.h"
#include "data/notifications/notifications_repository_impl.h"
#include "domain/admin/root_use_cases.h"
#include "domain/notifications/notifications_use_cases.h"
#include "core/files/local_picked_file.h"
#include "core/messages/app_tooltip_notifier.h"
#include "screens/shared/documents/refused_files.h"
#include "screens/shared/notifications/broadcast_user_picker_dialog.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_compose_dialog.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/issue_list_controller.h"
#include "screens/support/issue_list_screen.h"
#include "ui/kit/app_page_header.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "support/label_room.h"
#include "support/message_log.h"
#include "support/wait.h"
#include "ui/kit/shift_enter_text_field.h"
#include "ui/markdown/broadcast_markdown_body.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include "notifications_state.h"

using morlan::test::MessageLog;
using morlan::test::picker;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Fixture for the widget tests: a shown host window for dialogs and pages, and one call to choose
// whose eyes they are seen through. It opens no settings storage, so each test that builds a list
// page does that itself, before the page, and closes it at the end.
class SupportWidgetsTest : public SupportFixture {
protected:
    void SetUp() override
    {
        SupportFixture::SetUp();
        host.resize(1200, 900);
        host.show();
    }
    void TearDown() override
    {
        // The provider is static, so it is put back here rather than left holding services of a
        // finished test.
        IssueCardServices::current() = [] { return IssueCardServices::application(); };
        SupportFixture::TearDown();
    }
    // Makes later dialogs and pages see the given account and rights. Call it before building the
    // widget under test. The account comes last here but first in servicesAs().
    void useServices(bool privileged, bool root, const std::string &who)
    {
        IssueCardServices s = servicesAs(who, privileged, root);
        IssueCardServices::current() = [s] { return s; };
    }
    QWidget host;
};

} // namespace

TEST_F(SupportWidgetsTest, CardShowsTheThreadInMarkdownAndHidesTheComposerWhenFinal)
{
    // Bob writes the request and the signed-in support user answers it, so the card has one
    // message from each side.
    const UserIssue created = createAsBob();
    runSync(issues->addComment(QStringLiteral("Please send **the photo**."), {}, created.id));
    useServices(true, false, userId);
    auto *card = new IssueCardDialog(&host, true, created.id, std::nullopt);
    card->show();
    // The first load must have arrived and no poll may be running before the widgets are looked
    // at.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue() && !card->controller()->polling(); }, kWaitMs));
    // Searches again on each call, so a wait sees bubbles added since the last look. The opening
    // message is expected first and later ones after it.
    const auto bubblesShown = [&] { return card->thread()->widget()->findChildren<QWidget *>(QStringLiteral("bubble")); };
    // The opening message and the answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubblesShown().size() == 2; }, kWaitMs)) << bubblesShown().size();
    const auto bubbles = bubblesShown();
    // The answer stands on the viewer's (support) side, rendered from markdown.
    EXPECT_TRUE(bubbles.at(1)->property("ownSide").toBool());
    EXPECT_FALSE(bubbles.at(0)->property("ownSide").toBool());
    auto *body = bubbles.at(1)->findChild<BroadcastMarkdownBody *>();
    ASSERT_TRUE(body);
    // The source holds "**the photo**". Asterisks left in the plain text would mean that the
    // markdown was shown raw.
    EXPECT_FALSE(body->toPlainText().contains(QLatin1Char('*')));
    EXPECT_TRUE(card->composer()->isVisible());
    // With nothing typed there is nothing to send; text alone is enough to enable the button.
    EXPECT_FALSE(card->sendButton()->isEnabled());
    card->composerField()->setPlainText(QStringLiteral("On it"));
    EXPECT_TRUE(card->sendButton()->isEnabled());

    // Resolved through the use cases and not through the card, so the card can only learn of it by
    // asking the service again. Moving the test clock forward makes that poll due without a real
    // wait.
    runSync(issues->resolve({}, created.id, QStringLiteral("Fixed")));
    clock.advance(3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->controller()->issue()->hasResolution(); }, kWaitMs));
    // The resolution adds a bubble of its own, so the two from before become three, while the
    // composer goes away because a finished request takes no more replies here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->composer()->isVisible() && bubblesShown().size() == 3; }, kWaitMs))
        << bubblesShown().size();
    card->reject();
}

// Files picked together through the dialog's "add": the ones within the
// limits are added, and every one refused is named with why in one message
// (an empty one, one that cannot be read, one too large, those past the
// tenth).
TEST_F(SupportWidgetsTest, PickedFilesWithinTheLimitsAreAddedAndEachRefusedOneNamed)
{
    // The registry is shared by the tests of this program, so a picker registered earlier is kept.
    if (!getIt().isRegistered<FilePicker>())
        getIt().registerLazySingleton<FilePicker>([] { return std::static_pointer_cast<FilePicker>(picker()); });
    MessageLog log;
    // Messages land in the log, where they can be counted. The log is a local, so the sink has to
    // be cleared before the test returns.
    AppTooltipNotifier::instance().setSink(&log);
    QTemporaryDir folder;
    // Makes a real file of exactly the given size. resize() sets the length without the test
    // building the content, which matters for the files around the size limit.
    const auto file = [&](const QString &name, qint64 size) {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
        return std::make_shared<LocalPickedFile>(path);
    };
    // The reasons are taken from the same keys the dialog uses, so the expected lines hold in
    // whatever language is loaded.
    const QString empty = kitTranslate(RefusedFiles::emptyKey);
    const QString unreadable = kitTranslate(RefusedFiles::unreadableKey);
    const QString tooLarge = kitTranslate(RefusedFiles::tooLargeKey);
    const QString limit = kitTranslate(RefusedFiles::limitKey);
    // One pick: how many drafts the dialog starts with, what the picker returns, which names are
    // expected to be added and which lines the message should hold.
    struct Case {
        const char *name;
        int existing;
        QList<std::shared_ptr<PickedFile>> picked;
        QStringList added;
        QStringList refused; // the message's lines after its heading
    };
    // In the first case nine drafts leave one place out of ten, so "a.txt" takes it and the other
    // two are refused. In the last, a file of exactly kMaxFileBytes passes and one byte more does
    // not: the limit itself is allowed.
    const QList<Case> cases = {
        {"three onto nine", 9, {file("a.txt", 10), file("b.txt", 10), file("c.txt", 10)}, {"a.txt"},
         {"b.txt: " + limit, "c.txt: " + limit}},
        {"an empty and a vanished file beside a valid one", 0,
         {file("empty.txt", 0), file("ok.txt", 5), std::make_shared<LocalPickedFile>(folder.filePath("gone.pdf"))},
         {"ok.txt"}, {"empty.txt: " + empty, "gone.pdf: " + unreadable}},
        {"exactly the limit and one byte over", 0,
         {file("exact.bin", IssueFilesDialog::kMaxFileBytes), file("over.bin", IssueFilesDialog::kMaxFileBytes + 1)},
         {"exact.bin"}, {"over.bin: " + tooLarge}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the check for exactly one message counts this pick alone.
        log.messages.clear();
        QList<IssueAttachment> drafts;
        for (int i = 0; i < c.existing; ++i)
            drafts.append(IssueAttachment{QStringLiteral("f%1.txt").arg(i), "x"});
        // The dialog is never shown: attachFiles() is called directly and gets its files from the
        // shared picker filled on the next line.
        IssueFilesDialog dialog(&host, QStringLiteral("Files"), drafts);
        picker()->files = c.picked;
        runSync(dialog.attachFiles());
        QStringList added;
        // Skips the drafts the dialog started with. With nine of them the comparison begins at
        // index 9, leaving only "a.txt" in the first case.
        for (const IssueAttachment &d : dialog.drafts().mid(c.existing))
            added << d.filename;
        EXPECT_EQ(added, c.added);
        ASSERT_EQ(log.messages.size(), 1) << log.all().toStdString();
        EXPECT_EQ(log.messages[0].status, AppMessageStatus::error);
        // Several names take time to read, so the message must stay until it is closed.
        EXPECT_TRUE(log.messages[0].keptUntilClosed);
        // The first line is the heading. The rest must match in order as well, so refusals are
        // named in the order the files were picked.
        EXPECT_EQ(log.messages[0].text.split(u'\n').mid(1), c.refused);
    }
    // The shared picker would otherwise keep files whose folder is removed with this test.
    picker()->files.clear();
    AppTooltipNotifier::instance().clearSink(&log);
}

TEST_F(SupportWidgetsTest, ComposeDialogOkFollowsRequiredContent)
{
    // This dialog and the "note" one below differ in the last flag: with true, OK waits for
    // content; with false, it is enabled from the start.
    IssueComposeDialog bulk(&host, QStringLiteral("Comment"), QStringLiteral("Reply"), true, true);
    EXPECT_FALSE(bulk.okButton()->isEnabled());
    // Spaces do not count as text, so OK stays disabled until a file is attached. The file alone
    // is then enough.
    bulk.field()->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(bulk.okButton()->isEnabled());
    bulk.setAttachments({IssueAttachment{QStringLiteral("a.txt"), "a"}});
    EXPECT_TRUE(bulk.okButton()->isEnabled());
    // The result exists only after submitting. Its text is kept untrimmed, even though the check
    // for content ignored the spaces.
    bulk.submit();
    ASSERT_TRUE(bulk.result());
    EXPECT_EQ(bulk.result()->text, QStringLiteral("   ")); // as typed
    EXPECT_EQ(bulk.result()->attachments.size(), 1);

    IssueComposeDialog note(&host, QStringLiteral("Note"), QStringLiteral("Resolve"), true, false);
    EXPECT_TRUE(note.okButton()->isEnabled());

    // Its label is the translation of "ok", in Russian too.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    // The asset folder has to be set before this, since the translations are loaded from there.
    // The dialog is built after the switch, so its label is made in Russian.
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    IssueComposeDialog russian(&host, QStringLiteral("Note"), QStringLiteral("Resolve"), false, false);
    const MyText *label = russian.okButton()->findChild<MyText *>();
    ASSERT_TRUE(label);
    // The expected text is in Cyrillic letters, which look like the Latin "OK" but do not compare
    // equal to it.
    EXPECT_EQ(label->shownText(), QStringLiteral("ОК"));
    // Language and asset folder are shared by the whole program, so both are put back for the
    // tests that follow.
    Translator::reset();
    AppAssets::setBaseDir({});
}

TEST_F(SupportWidgetsTest, ListPagesShowWhatTheirModeOffers)
{
    QTemporaryDir prefs;
    // List pages read their stored filter from here, so storage is opened before the first one is
    // built.
    runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    createAsBob();
    useServices(true, false, userId);
    {
        // The viewer has admin rights here too, so the create button and the absent bulk bar come
        // from the page's mode, not from the viewer.
        IssueListScreen mine(false, &host);
        EXPECT_TRUE(mine.createButton());
        EXPECT_FALSE(mine.bulkBar());
        ASSERT_TRUE(mine.statusChip(QStringLiteral("open")));
        // A fresh settings file has no stored filter, so these are the defaults: "open" ticked,
        // "resolved" not.
        EXPECT_TRUE(mine.statusChip(QStringLiteral("open"))->isChecked());
        EXPECT_FALSE(mine.statusChip(QStringLiteral("resolved"))->isChecked());
    }
    {
        IssueListScreen admin(true, &host);
        admin.show();
        EXPECT_FALSE(admin.createButton());
        ASSERT_TRUE(admin.bulkBar());
        ASSERT_TRUE(QTest::qWaitFor([&] { return admin.controller()->items().size() == 1; }, kWaitMs));
        // An admin without the root bit: resolve and reply only.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return admin.bulkButton(QStringLiteral("issue_bulk_resolve"))->isVisibleTo(&admin); }, kWaitMs));
        // The wait for the resolve button comes first on purpose: once it is there the rights have
        // been applied, so a button still hidden now is hidden because of them. isVisibleTo()
        // looks only at hiding below the page.
        EXPECT_FALSE(admin.bulkButton(QStringLiteral("issue_bulk_reopen"))->isVisibleTo(&admin));
        EXPECT_FALSE(admin.bulkButton(QStringLiteral("issue_bulk_delete"))->isVisibleTo(&admin));
        EXPECT_FALSE(admin.bulkButton(QStringLiteral("issue_inbox_purge"))->isVisibleTo(&admin));
        // Nothing is selected yet, so the action is offered but disabled. Selecting the rows
        // further down enables it.
        EXPECT_FALSE(admin.bulkButton(QStringLiteral("issue_bulk_resolve"))->isEnabled());
        // Delete is outlined in the red of its label, as in the other lists.
        auto *remove = qobject_cast<FormOutlinedButton *>(admin.bulkButton(QStringLiteral("issue_bulk_delete")));
        ASSERT_TRUE(remove);
        // The button exists even while hidden for this viewer, so its colour can be checked
        // without root rights.
        EXPECT_EQ(remove->color(), kitDestructiveColor);
        admin.controller()->selectAllFiltered();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return admin.bulkButton(QStringLiteral("issue_bulk_resolve"))->isEnabled(); }, kWaitMs));
        // The label keeps room from the button's border on both sides.
        const auto [left, right] = morlan::test::labelRoom(admin.bulkButton(QStringLiteral("issue_bulk_resolve")));
        EXPECT_GE(left, 8);
        EXPECT_GE(right, 8);
        // In a narrow window the count keeps its one line and the buttons
        // wrap inside the bar instead of running out of it (the count was
        // squeezed to a letter a line).
        admin.resize(540, 700);
        QWidget *bar = admin.bulkBar();
        // Only direct children are searched, so that a label inside one of the buttons cannot be
        // taken for the count.
        auto *count = bar->findChild<MyText *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(count);
        // In Qt the right edge of a geometry is left + width - 1, so in a bar 500 wide the last
        // column inside is 499. Hidden buttons are skipped, as their place says nothing about the
        // visible layout.
        const auto buttonsInside = [&] {
            for (QWidget *b : bar->findChildren<FormOutlinedButton *>())
                if (b->isVisibleTo(&admin) && b->geometry().right() > bar->width() - 1)
                    return false;
            return true;
        };
        // Laid out anew (each check below says what is wrong when it is not).
        (void)QTest::qWaitFor(
            [&] {
                return count->width() >= count->sizeHint().width() &&
                       count->height() < 2 * count->style().font.pixelSize() && buttonsInside();
            },
            kWaitMs);
        // One line is lower than twice the font's pixel size and two lines are not. With a 14
        // pixel font the height has to stay below 28.
        EXPECT_LT(count->height(), 2 * count->style().font.pixelSize()) << count->height();
        EXPECT_GE(count->width(), count->sizeHint().width());
        for (QWidget *b : bar->findChildren<FormOutlinedButton *>()) {
            if (b->isVisibleTo(&admin)) {
                EXPECT_LE(b->geometry().right(), bar->width() - 1) << b->objectName().toStdString();
            }
        }
    }
    // Pending writes are finished while the temporary folder still exists; both pages are already
    // gone, each with its own block.
    runSync(LocalStorage::flush());
    LocalStorage::close();
}

TEST_F(SupportWidgetsTest, TogglingAStatusOnAShownPageReloadsIt)
{
    QTemporaryDir prefs;
    runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    const UserIssue issue = createAsBob();
    // One request is resolved and the next stays open. With "resolved" ticked the admin list
    // should therefore hold 2 rows, while the viewer's own list holds 0, as both requests are
    // Bob's.
    runSync(issues->resolve({}, issue.id, std::nullopt));
    createAsBob();
    useServices(true, true, userId);
    // Both modes run against the same storage. Each page has to open with "resolved" unticked,
    // because a single click is expected to tick it.
    for (bool admin : {false, true}) {
        auto page = std::make_unique<IssueListScreen>(admin);
        page->resize(1280, 860);
        page->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->controller()->loadRunning(); }, kWaitMs));
        // click() does nothing on a disabled button, so the chip has to be ready first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->statusChip(QStringLiteral("resolved"))->isEnabled(); }, kWaitMs));
        page->statusChip(QStringLiteral("resolved"))->click();
        // Reloaded with the status.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !page->controller()->loadRunning() &&
                       page->controller()->statuses.contains(QStringLiteral("resolved")) &&
                       page->controller()->filteredItems().size() == (admin ? 2 : 0);
            },
            kWaitMs))
            << admin;
        // These repeat the conditions of the wait one by one, so a timeout also tells which of
        // them was not met.
        EXPECT_TRUE(page->controller()->statuses.contains(QStringLiteral("resolved"))) << admin;
        EXPECT_TRUE(page->statusChip(QStringLiteral("resolved"))->isChecked()) << admin;
        EXPECT_EQ(page->controller()->filteredItems().size(), admin ? 2 : 0) << admin;
    }
    runSync(LocalStorage::flush());
    LocalStorage::close();
}

// An open list page takes the new language: its title with the rest.
TEST_F(SupportWidgetsTest, AnOpenListPageFollowsALanguageSwitch)
{
    QTemporaryDir prefs;
    runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    useServices(true, true, userId);
    // Must be set before the language changes, since the Russian texts are read from below this
    // folder.
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    for (bool admin : {false, true}) {
        const QString titleKey = admin ? TR_KEY("issue_admin_list") : TR_KEY("issue_my_list");
        auto page = std::make_unique<IssueListScreen>(admin);
        page->show();
        // Read before the switch, to have something to compare with.
        const QString english = page->header()->titleText()->shownText();
        runSync(ThemeCustomizer::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru"))));
        // Tells the widgets already open that the language has changed; the page is not built
        // again.
        ThemeCustomizer::notify();
        const QString russian = Translator::translate(titleKey);
        // If the Russian text had not been loaded, both titles could be equal and the wait below
        // would pass without the page having changed.
        ASSERT_NE(russian, english);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->header()->titleText()->shownText() == russian; }, kWaitMs)) << admin;
        EXPECT_EQ(page->statusChip(QStringLiteral("open"))->text(), Translator::translate(TR_KEY("issue_status_open")));
        // Done inside the loop so that the second round starts in English again. Otherwise its
        // first title would already be Russian and the comparison above would fail.
        ThemeCustomizer::resetForTesting();
        Translator::reset();
    }
    AppAssets::setBaseDir({});
    runSync(LocalStorage::flush());
    LocalStorage::close();
}

// The root user clears the notifications about the selected requests from
// the inboxes of the users picked, after a confirmation; a cancelled
// confirmation asks the service nothing.
TEST_F(SupportWidgetsTest, PurgingTheSelectedIssuesNotificationsPicksUsersThenConfirms)
{
    QTemporaryDir prefs;
    runSync(LocalStorage::init({prefs.filePath("prefs.json"), std::make_shared<InMemorySecretStore>()}));
    // The picker lists every account through the registry's root use cases;
    // no other test of this program registers them.
    getIt().registerLazySingleton<RootUseCases>([this] {
        return std::make_shared<RootUseCases>(std::make_shared<RootRepositoryImpl>(authorized, tokens, avatars));
    });
    const UserIssue first = createAsBob(QStringLiteral("Bolts"));
    const UserIssue second = createAsBob(QStringLiteral("Nuts"));
    // Counts the rows about one request in the test service's own state, whichever inbox they are
    // in, so the result does not depend on what the page shows.
    const auto rowsAbout = [this](const QString &issueId) {
        return service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState &s) {
            return int(std::count_if(s.rows.begin(), s.rows.end(), [&](const testservice::InboxRow &r) {
                return r.note.entityid() == issueId.toStdString();
            }));
        });
    };
    // Creating each request has left one notification. Without this starting point, a count of
    // zero at the end would prove nothing.
    ASSERT_EQ(rowsAbout(first.id), 1);
    ASSERT_EQ(rowsAbout(second.id), 1);

    // The notifications use cases talk to the test service, where calls are recorded and rows can
    // be counted. They are set before the provider is, because the provider captures a copy.
    IssueCardServices services = servicesAs(userId, true, true);
    auto notifications = std::make_shared<NotificationsUseCases>(
        std::make_shared<NotificationsRepositoryImpl>(authorized, tokens, [] { return QStringLiteral("en"); }));
    services.notifications = [notifications] { return notifications; };
    IssueCardServices::current() = [services] { return services; };

    IssueListScreen admin(true, &host);
    admin.resize(1280, 860);
    admin.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return admin.controller()->items().size() == 2 && !admin.controller()->loadRunning(); }, kWaitMs));
    auto *purge = qobject_cast<QAbstractButton *>(admin.bulkButton(QStringLiteral("issue_inbox_purge")));
    ASSERT_TRUE(purge);
    EXPECT_TRUE(purge->isVisibleTo(&admin));
    // The viewer is root, so the button is visible, but it needs a selection. Only the first
    // request is selected, leaving the second to show that others are untouched.
    EXPECT_FALSE(purge->isEnabled());
    admin.controller()->setSelected(first.id, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return purge->isEnabled(); }, kWaitMs));

    // Dialogs open some time after the click and no pointer comes back, so this waits for a
    // visible top-level dialog the caller accepts. On a timeout it records a failure and returns
    // null, which callers have to check.
    const auto openDialog = [&](auto accept) {
        QDialog *found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *d = qobject_cast<QDialog *>(w);
                if (d && d->isVisible() && accept(d))
                    found = d;
            }
            return found != nullptr;
        }, kWaitMs));
        return found;
    };
    const auto isPicker = [](QDialog *d) { return qobject_cast<BroadcastUserPickerDialog *>(d) != nullptr; };
    // Any dialog other than the picker counts as the confirmation, which works because no third
    // kind is open at this point.
    const auto isConfirm = [](QDialog *d) { return qobject_cast<BroadcastUserPickerDialog *>(d) == nullptr; };
    // Takes the picker through one choice, the account the test is signed in with, and confirms
    // it. ASSERT_TRUE leaves only this lambda, not the test, so the caller still checks for the
    // next dialog.
    const auto pickAnn = [&] {
        auto *picker = static_cast<BroadcastUserPickerDialog *>(openDialog(isPicker));
        EXPECT_TRUE(picker);
        if (!picker)
            return;
        // The accounts arrive after the picker has opened. Without the wait the loop could run
        // over an empty list and confirm with nobody picked.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading() && !picker->visibleUsers().isEmpty(); }, kWaitMs));
        for (const BroadcastPickedUser &u : picker->visibleUsers()) {
            if (u.id == QString::fromStdString(userId))
                picker->toggle(u, true);
        }
        picker->confirm();
    };

    // Picked, then cancelled at the confirmation: nothing is removed.
    purge->click();
    pickAnn();
    QDialog *confirm = openDialog(isConfirm);
    ASSERT_TRUE(confirm);
    // The count is 1, as one request is selected and one user picked. The warning is built from
    // the same key and matched against each text in the dialog.
    const QString warning = Translator::translate(TR_KEY("issue_inbox_purge_warning"), {{QStringLiteral("count"), 1}});
    bool showsCount = false;
    for (MyText *text : confirm->findChildren<MyText *>())
        showsCount = showsCount || text->shownText() == warning;
    EXPECT_TRUE(showsCount) << warning.toStdString();
    // Ends the dialog with the code for a cancelled one, without looking for its button.
    confirm->done(kDialogCancelled);
    QTest::qWait(50); // shows that nothing is sent
    EXPECT_EQ(service.recorder().count("/morlan.NotificationsService/PurgeIssueInboxBatch"), 0u);

    // Picked and confirmed: Ann's notification about the selected request
    // goes; the other request's stays, and so does the selection.
    purge->click();
    pickAnn();
    confirm = openDialog(isConfirm);
    ASSERT_TRUE(confirm);
    // Read just before confirming, so that exactly one refresh of the inbox can be put down to
    // this purge.
    const int refreshes = inboxRefreshes;
    confirm->done(kDialogConfirmed);
    // The rows vanish on the service before the page has finished, so the wait also covers busy().
    // The refresh and the selection are checked after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsAbout(first.id) == 0 && !admin.controller()->busy(); }, kWaitMs));
    EXPECT_EQ(rowsAbout(second.id), 1);
    EXPECT_EQ(inboxRefreshes, refreshes + 1);
    EXPECT_TRUE(admin.controller()->isSelected(first.id));
    runSync(LocalStorage::flush());
    LocalStorage::close();
}
