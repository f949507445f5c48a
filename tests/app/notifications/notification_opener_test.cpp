// Opening a tapped toast: only what the user's inbox holds opens, with the
// inbox's own texts, where it points (broadcast dialog, issue card, list).

#include "inbox_fixture.h"

#include "app/notification_opener.h"
#include "app/os_notification_diff.h"
#include "support/stack_navigator.h"
#include "support/wait.h"

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// Keeps what the opener hands to each presenter and where it navigates. Both presenters return
// presenterAnswer, so a test can play a desktop on which nothing could be shown.
class NotificationOpenerTest : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        NavigationService::setInstance(&nav);
        auto &opener = NotificationOpener::instance();
        opener.setUseCasesProvider([this] { return cases; });
        opener.setBroadcastPresenter([this](AppNotification n) -> QCoro::Task<bool> {
            broadcasts << n;
            co_return presenterAnswer;
        });
        opener.setIssueCardPresenter([this](QString issueId, bool adminMode) -> QCoro::Task<bool> {
            cards << qMakePair(issueId, adminMode);
            co_return presenterAnswer;
        });
    }

    void TearDown() override {
        auto &opener = NotificationOpener::instance();
        opener.setUseCasesProvider({});
        opener.setBroadcastPresenter({});
        opener.setIssueCardPresenter({});
        // The navigator is a member of this fixture, so the shared pointer to it must go before
        // the fixture does.
        NavigationService::setInstance(nullptr);
        InboxFixture::TearDown();
    }

    // Chooses the type, audience and entity that decide the route, which deliver() fixes. The body
    // follows from the title, so a test can tell the inbox's text from the payload's.
    QString deliverAs(const std::string &type, const std::string &audience, const std::string &entityType,
                      const std::string &entityId, const std::string &title) {
        return QString::fromStdString(service.state().with<testservice::NotificationsState>(
            [&](testservice::NotificationsState &s) {
                return s.deliver(type, audience, entityType, entityId, "", "", {{"en", title}},
                                 {{"en", "Body of " + title}}, {{userId, "ann@example.test"}});
            }));
    }

    // Builds a payload that is wrong on purpose: beside the id, the title, body and type are made
    // up. The type claims a broadcast, so an opener that followed the payload would call the
    // broadcast presenter for any id.
    QString payloadFor(const QString &id, const QString &title = QStringLiteral("Forged title")) {
        AppNotification n;
        n.id = id;
        n.title = title;
        n.body = QStringLiteral("Forged body");
        n.type = QStringLiteral("admin_broadcast");
        return encodeOsNotificationPayload(n);
    }

    morlan::test::StackNavigator nav;
    QList<AppNotification> broadcasts;
    QList<QPair<QString, bool>> cards;
    bool presenterAnswer = true;
};

// Where the tests expect the user to land when nothing more specific can be opened.
const QString kNotificationsRoute = QStringLiteral("/app/notifications");

} // namespace

TEST_F(NotificationOpenerTest, OnlyWhatTheInboxHoldsIsOpened) {
    const QString real = deliverAs("admin_broadcast", "all", "notification_broadcast", "b1", "Real");

    // Forged ids, malformed payloads: the list, never the payload's texts.
    runSync(NotificationOpener::instance().openFromPayload(payloadFor(QStringLiteral("forged-id"))));
    // The first string does not parse at all; the next one is valid JSON but an array, not an
    // object. Both must end in the list, as the unknown id does.
    runSync(NotificationOpener::instance().openFromPayload(QStringLiteral("not json")));
    runSync(NotificationOpener::instance().openFromPayload(QStringLiteral("[1,2]")));
    EXPECT_TRUE(broadcasts.isEmpty());
    // Three payloads give three entries, so each one navigated exactly once.
    EXPECT_EQ(nav.stack, (QStringList{kNotificationsRoute, kNotificationsRoute, kNotificationsRoute}));
    // The real notification is still unread: a payload that matches nothing must not mark anything
    // as read.
    EXPECT_EQ(runSync(cases->unreadCount()), 1);

    // A real id with changed texts opens the inbox's own notification, read.
    runSync(NotificationOpener::instance().openFromPayload(payloadFor(real, QStringLiteral("Changed"))));
    // An assertion rather than an expectation, because first() on an empty list is not allowed.
    ASSERT_EQ(broadcasts.size(), 1);
    EXPECT_EQ(broadcasts.first().title, QStringLiteral("Real"));
    EXPECT_EQ(broadcasts.first().body, QStringLiteral("Body of Real"));
    // Asks the service itself, and repeatedly, as the read may arrive there after openFromPayload
    // has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runSync(cases->unreadCount()) == 0; }, kWaitMs));
    // Lets inbox work set off by the opening finish inside the test, while the providers are still
    // in place.
    waitIdle();
}

// Where each kind opens; the payload only names the id, the inbox's own
// entry decides the target and the card's mode.
TEST_F(NotificationOpenerTest, RoutesByWhatTheInboxHolds) {
    // The two issue_answered rows with issue-7 differ in the audience alone: global_admins leads
    // to the admin card, user to the user card. With an empty entity id there is no issue to show,
    // so the same type falls back to the list.
    const struct {
        const char *type, *audience, *entityType, *entityId;
        const char *expect; // "broadcast", "admin card", "user card", "list"
    } cases_[] = {
        {"admin_broadcast", "all", "notification_broadcast", "b1", "broadcast"},
        {"user_issue_reply", "user", "user_issue", "issue-7", "admin card"},
        {"user_issue_reopened", "user", "user_issue", "issue-7", "admin card"},
        {"issue_answered", "global_admins", "user_issue", "issue-7", "admin card"},
        {"issue_answered", "user", "user_issue", "issue-7", "user card"},
        {"issue_answered", "user", "user_issue", "", "list"},
        {"workspace_invite", "user", "workspace", "w1", "list"},
    };
    for (const auto &c : cases_) {
        // The recorders start empty for each row, but the delivered notifications pile up in the
        // inbox. A row stays independent of the earlier ones because it opens the id its own
        // delivery returned.
        broadcasts.clear();
        cards.clear();
        nav.stack.clear();
        const QString id = deliverAs(c.type, c.audience, c.entityType, c.entityId, "N");
        // The payload says admin_broadcast in every row, so the six rows that expect something
        // else would fail if its type were used.
        runSync(NotificationOpener::instance().openFromPayload(payloadFor(id)));
        const std::string expect = c.expect;
        // Names the row in failures until the end of this round of the loop. The quotes keep an
        // empty entity id visible.
        SCOPED_TRACE(std::string(c.type) + " " + c.audience + " '" + c.entityId + "'");
        EXPECT_EQ(broadcasts.size(), expect == "broadcast" ? 1 : 0);
        if (expect == "admin card" || expect == "user card") {
            // Ends the whole test on a mismatch, not just this row, since the next two lines read
            // the first element.
            ASSERT_EQ(cards.size(), 1);
            EXPECT_EQ(cards.first().first, QStringLiteral("issue-7"));
            // The second value is the admin mode flag: true for the admin card, false for the user
            // card.
            EXPECT_EQ(cards.first().second, expect == "admin card");
        } else {
            EXPECT_TRUE(cards.isEmpty());
        }
        // A card or broadcast that was shown leaves the navigator alone; navigation on top of it
        // would fail here.
        EXPECT_EQ(nav.stack, expect == "list" ? QStringList{kNotificationsRoute} : QStringList{});
    }
    waitIdle();
}

// A presenter without a window to show in sends the user to the list;
// without an issue card presenter the issue list of the mode opens.
TEST_F(NotificationOpenerTest, FallsBackWhenNothingCanShowIt) {
    // Both presenters are set and get called but answer that they showed nothing, which is a
    // different case from having no presenter, tried further down.
    presenterAnswer = false;
    const QString broadcast = deliverAs("admin_broadcast", "all", "notification_broadcast", "b1", "B");
    const QString issue = deliverAs("user_issue_reply", "user", "user_issue", "issue-7", "I");
    runSync(NotificationOpener::instance().openFromPayload(payloadFor(broadcast)));
    runSync(NotificationOpener::instance().openFromPayload(payloadFor(issue)));
    // One entry for each refused notification, the broadcast and the issue alike.
    EXPECT_EQ(nav.stack, (QStringList{kNotificationsRoute, kNotificationsRoute}));

    // With no presenter at all the issue goes to an issue list instead of the notifications list.
    // A user_issue_reply opens in admin mode, hence the admin route below.
    NotificationOpener::instance().setIssueCardPresenter({});
    nav.stack.clear();
    runSync(NotificationOpener::instance().openFromPayload(payloadFor(issue)));
    EXPECT_EQ(nav.stack, QStringList{QStringLiteral("/app/admin/issues")});
    waitIdle();
}

// An empty map shows the default of each checked field, a filled one shows that given values win
// over them.
TEST(NotificationFromOpenMap, DefaultsAndActiveFlag) {
    const AppNotification empty = notificationFromOpenMap(QVariantMap{});
    EXPECT_EQ(empty.type, QStringLiteral("admin_broadcast"));
    EXPECT_EQ(empty.entityType, QStringLiteral("notification_broadcast"));
    EXPECT_TRUE(empty.isActive);
    EXPECT_TRUE(empty.id.isEmpty());

    // The type is present but null, which must count the same as a missing key.
    const AppNotification full = notificationFromOpenMap(QVariantMap{
        {"id", "n1"}, {"type", QVariant()}, {"entity_type", "user_issue"}, {"entity_id", "i1"},
        {"workspace_id", "w1"}, {"actor_email", "a@x.test"}, {"title", "T"}, {"body", "B"}, {"is_active", false}});
    EXPECT_EQ(full.type, QStringLiteral("admin_broadcast")); // null takes the default
    EXPECT_EQ(full.entityType, QStringLiteral("user_issue"));
    EXPECT_EQ(full.workspaceId, QStringLiteral("w1"));
    EXPECT_EQ(full.actorEmail, QStringLiteral("a@x.test"));
    EXPECT_FALSE(full.isActive);
    // Only the boolean false clears the flag.
    EXPECT_TRUE(notificationFromOpenMap(QVariantMap{{"is_active", "false"}}).isActive);

    // Either argument is enough on its own: the type with an empty entity type, or the entity type
    // with an unrelated type. The last call matches on neither and is no broadcast.
    EXPECT_TRUE(isBroadcastInboxTarget(QString(), QStringLiteral("admin_broadcast")));
    EXPECT_TRUE(isBroadcastInboxTarget(QStringLiteral("notification_broadcast"), QStringLiteral("x")));
    EXPECT_FALSE(isBroadcastInboxTarget(QStringLiteral("user_issue"), QStringLiteral("user_issue")));
}
