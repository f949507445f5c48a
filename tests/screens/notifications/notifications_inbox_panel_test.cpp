// The bell's panel over the inbox of the test service: empty state, tiles
// (inactive ones dimmed with their hint), read all, and what a tap opens.

#include "../../app/notifications/inbox_fixture.h"

#include "app/notification_opener.h"
#include "core/config/app_assets.h"
#include "core/i18n/language.h"
#include "core/messages/app_message_catalog.h"
#include "core/messages/app_message_sink.h"
#include "core/messages/app_tooltip_notifier.h"
#include "ui/frame/notifications_inbox_panel.h"
#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"

#include "support/stack_navigator.h"
#include "support/wait.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Puts notifications into the test service, lets the shared inbox service fetch them, and checks
// what the panel makes of them: its tiles, the unread count left at the service and the messages
// caught by the sink. A test delivers first, refreshes next and only then reads the tiles, since
// the panel shows what the inbox service holds, not the service's rows themselves. The sink, the
// presenter and the asset folder hang on process-wide objects, so what a test or SetUp installs
// has to be taken away again.
struct EventLog : AppMessageSink {
    QList<ResolvedAppMessage> messages;
    void showAppMessage(const QString &, const ResolvedAppMessage &m) override { messages.append(m); }
};

class InboxPanelTest : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        AppTooltipNotifier::instance().setSink(&log);
        AppAssets::setBaseDir(QStringLiteral(MORLAN_SOURCE_ROOT));
        ASSERT_TRUE(runSync(AppMessageCatalog::instance().changeLanguage(Language::getLanguageFromCode(QStringLiteral("en")))));
        NotificationsInboxService::instance().start();
        waitIdle();
    }
    // The presenter set by a test captures that test's locals by reference and the sink is a
    // member of this fixture. Both singletons outlive them, so they must let go here, before the
    // fixture is destroyed.
    void TearDown() override {
        NotificationOpener::instance().setIssueCardPresenter({});
        AppTooltipNotifier::instance().clearSink(&log);
        AppAssets::setBaseDir({});
        InboxFixture::TearDown();
    }
    // Delivers a notification that is not an issue reply: it points at a workspace and has a title
    // but no body. Returns its id, by which a test finds the tile.
    QString deliverOther(const std::string &title) {
        return QString::fromStdString(service.state().with<testservice::NotificationsState>(
            [&](testservice::NotificationsState &s) {
                return s.deliver("workspace_invite", "user", "workspace", "ws-1", "", "", {{"en", title}}, {},
                                 {{userId, "ann@example.test"}});
            }));
    }
    // Changes the row at the service only, so it has to come before refreshAndWait() for a tile to
    // show it. An unknown id changes nothing.
    void setInactive(const QString &id) {
        service.state().with<testservice::NotificationsState>([&](testservice::NotificationsState &s) {
            for (auto &r : s.rows)
                if (r.note.id() == id.toStdString())
                    r.note.set_isactive(false);
        });
    }
    // Asks the service afresh instead of the panel, so it tells a mark that has arrived from one
    // that is only shown locally.
    int unreadAtService() { return int(runSync(cases->unreadCount())); }

    EventLog log;
    int closes = 0;
};

} // namespace

TEST_F(InboxPanelTest, EmptyThenTilesThenReadAllEmptiesAtOnce) {
    NotificationsInboxPanel panel([this] { ++closes; });
    EXPECT_EQ(NotificationsInboxService::instance().hidePopupWatcherCount(), 1);
    EXPECT_TRUE(panel.tiles().isEmpty());
    // The panel is never shown in this test, so isVisible() would be false whatever the panel
    // decided; isHidden() tells whether the label itself was hidden.
    EXPECT_FALSE(panel.emptyText()->isHidden());
    EXPECT_FALSE(panel.readAllButton()->isEnabled());

    const QString a = deliver("Reply one");
    const QString b = deliver("Reply two");
    setInactive(b);
    refreshAndWait();
    const auto tiles = panel.tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(panel.emptyText()->isHidden());
    EXPECT_TRUE(panel.readAllButton()->isEnabled());
    for (NotificationTile *t : tiles) {
        // Tiles are told apart by id, so the test depends on no order. The hint label exists on
        // the inactive tile alone, which is why its mere presence is compared.
        const bool inactive = t->notification().id == b;
        EXPECT_EQ(t->findChild<QLabel *>(QStringLiteral("tileInactiveHint")) != nullptr, inactive);
        EXPECT_EQ(t->findChild<QLabel *>(QStringLiteral("tileBody"))->text(),
                  QStringLiteral("Body of ") + (inactive ? QStringLiteral("Reply two") : QStringLiteral("Reply one")));
    }

    // The coroutine runs up to its first suspension as soon as it is called. The two checks below
    // therefore see the panel before runSync() gives the event loop a turn.
    auto task = panel.readAll();
    EXPECT_TRUE(panel.tiles().isEmpty()); // the local read shows before the service answers
    EXPECT_FALSE(panel.readAllButton()->isEnabled());
    runSync(std::move(task));
    EXPECT_EQ(unreadAtService(), 0);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages.first().key, QStringLiteral("notifications.read_all"));
    Q_UNUSED(a);
}

TEST_F(InboxPanelTest, TapsOpenWhereTheNotificationPoints) {
    QString cardId;
    bool cardAdmin = false;
    int cards = 0;
    NotificationOpener::instance().setIssueCardPresenter([&](QString id, bool admin) -> QCoro::Task<bool> {
        ++cards;
        cardId = id;
        cardAdmin = admin;
        co_return true;
    });
    const QString reply = deliver("Reply");
    const QString other = deliverOther("Invited");
    refreshAndWait();
    auto panel = std::make_unique<NotificationsInboxPanel>([this] { ++closes; });

    // An issue reply: the popup closes, the card opens in the support mode.
    AppNotification replyRow;
    // The row is copied out of its tile, so it stays usable if opening it makes the panel drop
    // that tile.
    for (NotificationTile *t : panel->tiles())
        if (t->notification().id == reply)
            replyRow = t->notification();
    // With no matching tile the row would keep its default empty id, and the test stops here
    // instead of opening an empty notification.
    ASSERT_EQ(replyRow.id, reply);
    runSync(panel->open(replyRow));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(cardId, QStringLiteral("issue-1"));
    EXPECT_TRUE(cardAdmin);

    // Anything else: marked read (awaited), nothing opens.
    AppNotification otherRow;
    for (NotificationTile *t : panel->tiles())
        if (t->notification().id == other)
            otherRow = t->notification();
    ASSERT_EQ(otherRow.id, other);
    runSync(panel->open(otherRow));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(cards, 1);
    // The count covers both rows, so zero also proves that the reply opened earlier was marked
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unreadAtService() == 0; }, kWaitMs));

    // Already read and pointing nowhere: only the popup closes.
    otherRow.readAt = QDateTime::currentDateTime();
    // Only the local copy was given a read time; open() goes by the row it is handed.
    runSync(panel->open(otherRow));
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(cards, 1);
    EXPECT_TRUE(log.messages.isEmpty());
    panel.reset();
    // Destroying the panel must take back the one watcher that its constructor registered.
    EXPECT_EQ(NotificationsInboxService::instance().hidePopupWatcherCount(), 0);
    waitIdle();
}

// "Show all" closes the popup, which takes the panel with it, and opens the
// notifications list.
TEST_F(InboxPanelTest, ShowAllClosesThePopupAndOpensTheList) {
    morlan::test::StackNavigator nav;
    nav.stack = {QStringLiteral("/app/workspace/list")};
    NavigationService::setInstance(&nav);
    QPointer<NotificationsInboxPanel> panel;
    // The callback runs inside the panel's own click handling, so the panel is deleted later and
    // not on the spot. It reads the pointer through a reference, which is set by the time of the
    // click.
    panel = new NotificationsInboxPanel([&] {
        ++closes;
        panel->deleteLater();
    });
    QTest::mouseClick(panel->showAllButton(), Qt::LeftButton);
    // No event loop runs here to carry out the deferred deletion, so it is forced before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(nav.stack, (QStringList{QStringLiteral("/app/workspace/list"), RouteNames::notifications}));
    // The navigator lives on this test's stack and must not stay registered after it.
    NavigationService::setInstance(nullptr);
    waitIdle();
}
