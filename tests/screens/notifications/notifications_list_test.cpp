// The notifications list against the test service: the unread-only filter,
// marking a selection read (with a batch that reports errors), local reads
// from elsewhere, opening a row, and the search over titles and the status
// words shown.

#include "../../app/notifications/inbox_fixture.h"

#include "app/notification_opener.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/storage/in_memory_secret_store.h"
#include "core/storage/local_storage.h"
#include "screens/notifications/notifications_list_controller.h"
#include "screens/notifications/notifications_list_screen.h"
#include "ui/frame/notifications_inbox_panel.h"
#include "ui/theme/app_notifier.h"
#include "ui/theme/app_style.h"
#include "support/message_log.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using morlan::test::MessageLog;
using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Loads delivered notifications through the list controller, alone or under its screen, and
// compares the rows, the selection and the messages with what the service holds. The helpers
// change the service behind the list's back, so a loaded list keeps its old rows until it loads
// again; several tests use that gap to make a mark fail or to show a local read the service does
// not know of. Reads made elsewhere come from the shared inbox service and are laid over the
// loaded rows. Language, asset folder and message sink are process-wide, so each set-up needs its
// tear-down.
class NotificationsListTest : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        // The tests compare button and counter texts with English words, so the language is fixed
        // before any screen is built.
        ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
        AppTooltipNotifier::instance().setSink(&log);
    }
    void TearDown() override {
        AppTooltipNotifier::instance().clearSink(&log);
        Translator::reset();
        AppAssets::setBaseDir({});
        InboxFixture::TearDown();
    }

    void markReadAtService(const QString &id) { runSync(cases->markRead(id)); }
    int unreadAtService() { return int(runSync(cases->unreadCount())); }
    // Makes a later mark of this id fail. Call it after the list has loaded, while the list still
    // shows the row; dropped earlier, the row would never be in the list.
    void dropAtService(const QString &id) {
        service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState &s) {
            std::erase_if(s.rows, [&](const testservice::InboxRow &r) { return r.note.id() == id.toStdString(); });
        });
    }
    // Keeps the order of the rows. A test that doesn't care about the order compares sets instead.
    static QStringList ids(const QList<AppNotification> &items) {
        QStringList out;
        for (const AppNotification &n : items)
            out << n.id;
        return out;
    }

    MessageLog log;
};

} // namespace

TEST_F(NotificationsListTest, UnreadFilterIsRememberedAndMarkingTheSelectionReadReloads) {
    const QString a = deliver("Alpha");
    const QString b = deliver("Beta");
    const QString c = deliver("Gamma");
    markReadAtService(b);
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    // The filter is stored here, so the storage must be open before the first toggle. It lies in a
    // temporary folder and starts without a stored filter.
    runSync(LocalStorage::init({prefs.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));

    NotificationsListController list(cases);
    runSync(list.loadFirst());
    EXPECT_EQ(list.items().size(), 3);
    EXPECT_EQ(list.total, 3);

    // Something has to be selected before the filter changes, or the zero count below would prove
    // nothing.
    list.setSelected(a, true);
    list.toggleShowUnreadOnly();           // starts a load: a second toggle meanwhile does nothing
    EXPECT_TRUE(list.isLoading());
    list.toggleShowUnreadOnly();
    // Two calls leave the filter on only because the second was refused; had it counted, the value
    // would be false again.
    EXPECT_TRUE(list.showUnreadOnly);
    EXPECT_EQ(list.selectedCount(), 0);    // the selection went with the filter change
    EXPECT_EQ(list.selectionEpoch, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, kWaitMs));
    const QStringList shown = ids(list.items());
    // Of the three rows b was marked read before the load, so a and c remain.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), (QSet<QString>{a, c}));
    EXPECT_TRUE(LocalStorage::getListFilterBool(NotificationsListController::filterName));

    // A controller made later starts with the stored filter.
    {
        NotificationsListController again(cases);
        // The controller is made by hand, so the test itself calls onInit(), which takes up the
        // stored filter and starts a load, and later onClose().
        again.onInit();
        EXPECT_TRUE(again.showUnreadOnly);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !again.isLoading(); }, kWaitMs));
        EXPECT_EQ(again.items().size(), 2);
        again.onClose();
    }

    list.setSelected(a, true);
    list.setSelected(c, true);
    // Both rows under the filter are unread, so the whole selection goes into the batch.
    ASSERT_EQ(list.selectedUnread().size(), 2);
    runSync(list.markSelectedRead());
    EXPECT_EQ(unreadAtService(), 0);
    EXPECT_TRUE(list.items().isEmpty()); // reloaded under the filter
    EXPECT_EQ(list.selectedCount(), 0);
    EXPECT_FALSE(list.isMarking());
    EXPECT_TRUE(log.messages.isEmpty());
    // Closed while the temporary folder still exists; the folder is removed when the test returns.
    LocalStorage::close();
}

TEST_F(NotificationsListTest, BatchErrorsAreShownOneLineEachAndTheListStillReloads) {
    const QString a = deliver("One");
    const QString b = deliver("Two");
    const QString c = deliver("Three");
    NotificationsListController list(cases);
    runSync(list.loadFirst());
    // Two of the three loaded rows vanish at the service. The batch still sends all three ids: a
    // succeeds, b and c each give an error, hence one message of two lines.
    dropAtService(b);
    dropAtService(c);
    for (const QString &id : {a, b, c})
        list.setSelected(id, true);
    runSync(list.markSelectedRead());
    ASSERT_EQ(log.messages.size(), 1);
    const QStringList lines = log.messages.first().text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    // The order of the errors is left open, so either id may begin the first line.
    EXPECT_TRUE(lines[0].startsWith(b) || lines[0].startsWith(c)) << lines[0].toStdString();
    // Only a reload can take b and c out of the list, and the read time of a shows that its mark
    // went through although the others failed.
    EXPECT_EQ(ids(list.items()), QStringList{a});
    ASSERT_TRUE(list.items().first().readAt.has_value());
}

TEST_F(NotificationsListTest, ReadElsewhereShowsAtOnceAndDropsOutOfTheUnreadFilter) {
    const QString a = deliver("First");
    const QString b = deliver("Second");
    NotificationsListController list(cases);
    // Set directly and not toggled, so no load starts by itself and nothing is stored; the load
    // below picks the value up.
    list.showUnreadOnly = true;
    runSync(list.loadFirst());
    ASSERT_EQ(list.filteredItems().size(), 2);

    // The bell marks one read: the row turns read before any reload.
    NotificationsInboxService::instance().applyLocalRead(a);
    // Gives a read time to each row whose id the function accepts and leaves the others alone:
    // here a turns read and b stays unread.
    const QList<AppNotification> patched = applyLocallyReadNotifications(
        list.items(), [](const QString &id) { return NotificationsInboxService::instance().wasMarkedRead(id); });
    ASSERT_EQ(patched.size(), 2);
    for (const AppNotification &n : patched)
        EXPECT_EQ(n.readAt.has_value(), n.id == a);
    EXPECT_EQ(ids(filterNotificationItems(patched, {}, true)), QStringList{b});
    // Nothing marked: the very same list comes back.
    bool changed = true;
    // The flag starts as true, so finding false proves that the call wrote it.
    const auto same = applyLocallyReadNotifications(patched, [](const QString &) { return false; }, &changed);
    EXPECT_FALSE(changed);
    // Equal data pointers mean that both lists still share one buffer: with nothing to patch, no
    // copy was made.
    EXPECT_EQ(same.constData(), patched.constData());
}

// Reading everything (the bell's "read all") shows every unread row the
// list loaded as read at once, on every page, not only the few of the
// bell's preview, and keeps them read through the reload that follows
// while the service has not yet confirmed the read.
TEST_F(NotificationsListTest, ReadAllShowsEveryLoadedRowReadAtOnce) {
    QStringList delivered;
    for (int i = 0; i < 25; ++i)
        delivered << deliver("Note " + std::to_string(i));
    // Fills the bell's preview, which the test needs at its full limit to show that rows outside
    // it turn read too.
    refreshAndWait();
    auto &inbox = NotificationsInboxService::instance();
    NotificationsListScreen screen(cases);
    auto *list = screen.controller();
    // A page holds 20 rows, so 25 notifications take a second load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->items().size() == 20 && !list->isLoading(); }, kWaitMs));
    runSync(list->loadMore());
    ASSERT_EQ(list->items().size(), 25);
    ASSERT_EQ(inbox.preview.value().size(), NotificationsInboxService::kPreviewLimit);
    // Reads the list anew at each call, so it counts the rows of the moment, also after a reload
    // has replaced them.
    const auto unreadRows = [&] {
        return std::count_if(list->items().begin(), list->items().end(),
                             [](const AppNotification &n) { return !n.readAt; });
    };
    ASSERT_EQ(unreadRows(), 25);

    inbox.applyLocalReadAll();
    // No event loop has run since the mark, so the rows must have changed within the call itself.
    EXPECT_EQ(unreadRows(), 0);
    for (const QString &id : delivered)
        EXPECT_TRUE(inbox.wasMarkedRead(id)) << id.toStdString();
    // The revision reloads the first page; the service still has it unread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->items().size() == 20 && !list->isLoading(); }, kWaitMs));
    EXPECT_EQ(unreadRows(), 0);
    // Still 25 at the service: the mark was local, and the rows above are read only because the
    // inbox service remembers it.
    EXPECT_EQ(unreadAtService(), 25);

    // A notification that arrives after the mark is unread.
    const QString later = deliver("After the mark");
    runSync(list->loadFirst(true));
    const auto row = std::find_if(list->items().begin(), list->items().end(),
                                  [&](const AppNotification &n) { return n.id == later; });
    ASSERT_NE(row, list->items().end());
    EXPECT_FALSE(row->readAt.has_value());
    // One unread row among those loaded: the others are still covered by the mark, and the new one
    // is not.
    EXPECT_EQ(unreadRows(), 1);
}

TEST_F(NotificationsListTest, OpeningAnUnreadRowWhoseMarkFailsShowsOneErrorAndOpensNothing) {
    const QString a = deliver("Gone soon");
    NotificationsListScreen screen(cases);
    auto *list = screen.controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->items().isEmpty() && !list->isLoading(); }, kWaitMs));
    // Dropped after the load, so the row can still be opened but its mark fails at the service.
    dropAtService(a);
    int opened = 0;
    auto conn = QObject::connect(&NotificationOpener::instance(), &NotificationOpener::opening,
                                 [&] { ++opened; });
    int presented = 0;
    NotificationOpener::instance().setIssueCardPresenter([&](QString, bool) -> QCoro::Task<bool> {
        ++presented;
        co_return true;
    });
    runSync(screen.open(list->items().first()));
    EXPECT_EQ(log.messages.size(), 1);
    // The mark comes before the opening, so its failure stops everything after it: no card appears
    // and the row stays unread.
    EXPECT_EQ(presented, 0);
    EXPECT_FALSE(list->items().first().readAt.has_value());

    // A readable issue reply opens its card in the support mode.
    const QString b = deliver("Reply");
    runSync(list->loadFirst());
    bool adminMode = false;
    QString cardId;
    // Replaces the first presenter but goes on with the same counter, which is still 0, so the one
    // card expected below is this one.
    NotificationOpener::instance().setIssueCardPresenter([&](QString id, bool admin) -> QCoro::Task<bool> {
        ++presented;
        cardId = id;
        adminMode = admin;
        co_return true;
    });
    const auto row = std::find_if(list->items().begin(), list->items().end(), [&](auto &n) { return n.id == b; });
    ASSERT_NE(row, list->items().end());
    runSync(screen.open(*row));
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(cardId, QStringLiteral("issue-1"));
    EXPECT_TRUE(adminMode);
    // The first notification is gone and the second was marked by opening it, so nothing unread is
    // left.
    EXPECT_EQ(unreadAtService(), 0);
    // The presenter and the connection refer to locals of this test while the opener lives on, and
    // this fixture's TearDown doesn't clear them.
    NotificationOpener::instance().setIssueCardPresenter({});
    QObject::disconnect(conn);
    Q_UNUSED(opened);
}

TEST_F(NotificationsListTest, ScreenEnablesMarkReadForUnreadSelectionOnly) {
    const QString a = deliver("Unread row");
    const QString b = deliver("Read row");
    markReadAtService(b);
    NotificationsListScreen screen(cases);
    auto *list = screen.controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->items().size() == 2 && !list->isLoading(); }, kWaitMs));
    // The toolbar has followed the loaded list (the filter is offered again);
    // nothing selected enables nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.unreadFilter()->isEnabled(); }, kWaitMs));
    // Before the toolbar's first update the button could be disabled for another reason, so this
    // check means something only after the wait above.
    EXPECT_FALSE(screen.markReadButton()->isEnabled());
    list->setSelected(b, true);
    // The toolbar has taken the selection, and a read row enables no mark.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.selectionText()->text() == QStringLiteral("Selected - 1"); },
                                kWaitMs))
        << screen.selectionText()->text().toStdString();
    EXPECT_FALSE(screen.markReadButton()->isEnabled());
    // Both rows are now selected; one unread row among them is enough to enable the button.
    list->setSelected(a, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.markReadButton()->isEnabled(); }, kWaitMs));
    screen.markReadButton()->click();
    // The click returns before the mark is finished, so the test waits for the service and for the
    // controller before the screen is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreadAtService() == 0 && !list->isMarking(); }, kWaitMs));
}

// Uses no fixture, so it sets the asset folder and the language itself and undoes both at the end.
// The filter is called directly, without a service or a controller.
TEST(NotificationSearch, StatusWordsMatchAsShown) {
    AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
    // The three rows share the title and differ only in what the status search looks at: plain
    // unread, unread with the word "read" in its body, and read.
    AppNotification unread;
    unread.id = QStringLiteral("u");
    unread.title = QStringLiteral("Price list");
    AppNotification unreadWithWord = unread;
    unreadWithWord.id = QStringLiteral("uw");
    unreadWithWord.body = QStringLiteral("Please read the terms");
    AppNotification read = unread;
    read.id = QStringLiteral("r");
    read.readAt = QDateTime::currentDateTime();
    const QList<AppNotification> all{unread, unreadWithWord, read};

    // The ids are listed in the order of the input, so each case also checks that filtering keeps
    // the order.
    struct Case { const char *query; QStringList ids; };
    // A status word must match from its beginning: "read" is inside "Unread", yet it doesn't find
    // u, and uw comes in only through its body. Case and outer spaces don't count, as "UNREAD "
    // shows. The Russian words match while the interface is English, so the search isn't tied to
    // the language shown.
    const Case cases[] = {
        {"read", {"uw", "r"}},          // read ones by status, unread ones only by text
        {"unread", {"u", "uw"}},
        {"UNREAD ", {"u", "uw"}},
        {"прочитано", {"r"}},
        {"не", {"u", "uw"}},
        {"price", {"u", "uw", "r"}},
        {"status", {}},                 // raw key parts match nothing
        {"", {"u", "uw", "r"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        QStringList got;
        for (const AppNotification &n : filterNotificationItems(all, QString::fromUtf8(c.query), false))
            got << n.id;
        EXPECT_EQ(got, c.ids);
    }
    // All three rows have the word in their title; the unread-only flag takes away the read one
    // and leaves two.
    EXPECT_EQ(filterNotificationItems(all, QStringLiteral("price"), true).size(), 2);
    EXPECT_EQ(notificationStatusLabel(unread), QStringLiteral("Unread"));

    ASSERT_TRUE(runSync(Translator::changeLanguage(Language::getLanguageFromCode(QStringLiteral("ru")))));
    QStringList got;
    // An unfinished phrase with a space in it still matches the start of the unread label and
    // leaves the read row out.
    for (const AppNotification &n : filterNotificationItems(all, QStringLiteral("не прочит"), false))
        got << n.id;
    EXPECT_EQ(got, (QStringList{"u", "uw"}));
    Translator::reset();
    AppAssets::setBaseDir({});
}

// Pictures of the list and of the bell's panel in both languages, for a
// person to look at; written only when MORLAN_SCREENSHOT_DIR names a folder.
TEST_F(NotificationsListTest, Screenshots) {
    const QString dir = qEnvironmentVariable("MORLAN_SCREENSHOT_DIR");
    // Skipped before storage or style is touched, so there is nothing to undo beyond the usual
    // TearDown.
    if (dir.isEmpty())
        GTEST_SKIP() << "MORLAN_SCREENSHOT_DIR not set";
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    runSync(LocalStorage::init({prefs.filePath(QStringLiteral("prefs.json")), std::make_shared<InMemorySecretStore>()}));
    AppNotifier notifier;
    AppStyle::init();
    deliver("Reply to your request about the delivery schedule");
    const QString read = deliver("Stock count finished");
    markReadAtService(read);
    // The third row is an unread broadcast with bold text in its body. With one row marked read,
    // the list shows three rows and the panel two tiles.
    service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState &s) {
        s.deliver("admin_broadcast", "all", "notification_broadcast", "b1", "", "", {{"en", "Planned works tonight"}},
                  {{"en", "The service is **unavailable** from 22:00 to 23:00."}}, {{userId, "ann@example.test"}});
    });
    auto &inbox = NotificationsInboxService::instance();
    inbox.start();
    waitIdle();
    for (const char *code : {"en", "ru"}) {
        // The language changes before the widgets are built, and the inner blocks destroy them
        // before the next change, so each picture belongs to one language.
        runSync(notifier.changeLanguage(Language::getLanguageFromCode(QString::fromLatin1(code))));
        {
            NotificationsListScreen screen(cases);
            screen.resize(1100, 560);
            screen.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.controller()->items().size() == 3 && !screen.controller()->isLoading(); }, kWaitMs));
            screen.controller()->setSelected(screen.controller()->items().first().id, true);
            // The wording differs by language, so only the number at the end is compared. The wait
            // also makes sure the picture shows the selection counted.
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen.selectionText()->text().endsWith(QStringLiteral(" 1")); },
                                        kWaitMs));
            EXPECT_TRUE(screen.grab().save(dir + QStringLiteral("/notifications_list_%1.png").arg(QLatin1String(code))));
        }
        {
            // Nothing closes the panel here, so its callback is empty.
            NotificationsInboxPanel panel([] {});
            panel.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return panel.tiles().size() == 2; }, kWaitMs));
            EXPECT_TRUE(panel.grab().save(dir + QStringLiteral("/inbox_panel_%1.png").arg(QLatin1String(code))));
        }
    }
    runSync(notifier.changeLanguage(Language::getLanguageFromCode(QStringLiteral("en"))));
    // As in the filter test, the storage is closed before its temporary folder goes.
    LocalStorage::close();
}
