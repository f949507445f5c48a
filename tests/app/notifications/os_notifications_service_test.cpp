// The toast layer as the inbox drives it: baseline, new notifications only,
// held-back toasts, failed toasts, sign-out, and tapped payloads.

#include "inbox_fixture.h"
#include "support/wait.h"

using morlan::test::runSync;
using morlan::test::kWaitMs;

#include "app/notification_opener.h"
#include "app/os_notification_diff.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

class OsNotificationsTest : public InboxFixture {};

// The title follows from the id, so a toast can be traced back to its notification.
AppNotification note(const QString &id) {
    AppNotification n;
    n.id = id;
    n.title = QStringLiteral("Title ") + id;
    return n;
}

} // namespace

TEST(OsNotificationDiff, BaselineNewItemsAndFailedToasts) {
    // With nothing seen before, the diff is a baseline: no item counts as new, and all ids are
    // taken as seen except the blank one, which is dropped.
    const auto baseline = diffInboxNotifications({}, {note("a"), note(" "), note("b")});
    EXPECT_TRUE(baseline.baseline);
    EXPECT_TRUE(baseline.newItems.isEmpty());
    EXPECT_EQ(baseline.nextSeen, (QSet<QString>{"a", "b"}));

    const auto later = diffInboxNotifications({"a"}, {note("c"), note("a")});
    EXPECT_FALSE(later.baseline);
    ASSERT_EQ(later.newItems.size(), 1);
    EXPECT_EQ(later.newItems.first().id, "c");

    // In the baseline case a was tried and not shown, so b is seen and a is not. In the second
    // case c and d were tried and c alone was shown: d stays out of the seen set and can be tried
    // again.
    EXPECT_EQ(seenIdsAfterShowAttempts({"a"}, true, {}, {}, {"a", "b"}), (QSet<QString>{"b"}));
    EXPECT_EQ(seenIdsAfterShowAttempts({"c", "d"}, false, {"a"}, {"c"}, {"a", "c", "d"}), (QSet<QString>{"a", "c"}));

    // The watcher count holds toasts back while the app is resumed but not while it is hidden; the
    // flag works the other way round.
    EXPECT_TRUE(suppressOsInboxPopup(AppLifecycleState::Resumed, false, 1));
    EXPECT_FALSE(suppressOsInboxPopup(AppLifecycleState::Hidden, false, 1));
    EXPECT_TRUE(suppressOsInboxPopup(AppLifecycleState::Hidden, true, 0));
    EXPECT_FALSE(suppressOsInboxPopup(AppLifecycleState::Resumed, true, 0));
    EXPECT_EQ(osToastIdentity("abc"), osToastIdentity(QStringLiteral("abc")));
    // The id stays within the positive range of a signed 32-bit integer.
    EXPECT_LE(osToastIdentity("abc"), 0x7fffffffu);
}

TEST(OsNotificationPayload, MembersInOrder) {
    AppNotification n = note("n1");
    n.entityId = "e\"1";
    n.entityType = "user_issue";
    n.type = "user_issue_reply";
    n.audience = "user";
    n.body = "b";
    const QString payload = encodeOsNotificationPayload(n);
    // Compares the whole text, so the order of the members counts as well as their values. The
    // quote inside the entity id has to come out escaped; the parse below reads it back unchanged.
    EXPECT_EQ(payload, QStringLiteral(R"({"id":"n1","entity_id":"e\"1","entity_type":"user_issue",)"
                                      R"("type":"user_issue_reply","audience":"user","title":"Title n1","body":"b"})"));
    EXPECT_EQ(QJsonDocument::fromJson(payload.toUtf8()).object().value("entity_id").toString(), "e\"1");
}

TEST_F(OsNotificationsTest, FirstSyncShowsOneThenOnlyNewOnes) {
    deliver("First");
    deliver("Second");
    deliver("Third");
    refreshAndWait();
    // Baseline: one toast, the first of the list; all three taken as seen.
    ASSERT_EQ(host.shown.size(), 1);
    EXPECT_EQ(OsNotificationsService::instance().seenIds().size(), 3);
    EXPECT_EQ(host.badges.last(), 3);
    // Markdown bodies show as plain text.
    EXPECT_FALSE(host.shown.first().body.contains(QStringLiteral("**")));

    const QString fourth = deliver("Fourth");
    refreshAndWait();
    // One toast from the baseline plus the new one: the two notifications passed over at the
    // baseline are not shown later.
    ASSERT_EQ(host.shown.size(), 2);
    EXPECT_EQ(host.shown.last().title, QStringLiteral("Fourth"));
    // The toast id comes from the notification id, which is how other tests here pick the toast
    // that should fail.
    EXPECT_EQ(host.shown.last().toastId, osToastIdentity(fourth));
    EXPECT_EQ(host.badges.last(), 4);
}

// Inbox states handed over while a slow desktop is still showing toasts are
// taken one after another: each notification shows once and every shown id
// ends in the seen set.
TEST_F(OsNotificationsTest, SyncsRunOneAfterAnother) {
    auto &os = OsNotificationsService::instance();
    // The test hands inbox states over itself, without a refresh, so it also has to bind the
    // session first.
    runSync(os.bindSession(QString::fromStdString(userId)));
    // A baseline with one entry, which shows "Title a" and marks a as seen before the slow part
    // begins.
    os.syncInbox(false, 1, {note("a")});
    waitIdle();
    // Set after the baseline, so the three calls below all arrive before the first of their toasts
    // is up.
    host.showDelayMs = 50;
    os.syncInbox(false, 2, {note("b"), note("a")});
    // Lists b again while its toast is still on the way. Run side by side, this call would not
    // find b in the seen set and would show it a second time.
    os.syncInbox(false, 3, {note("c"), note("b"), note("a")});
    os.syncInbox(false, 3, {note("c"), note("b"), note("a")});
    waitIdle();
    QStringList titles;
    for (const auto &toast : host.shown)
        titles << toast.title;
    EXPECT_EQ(titles, (QStringList{"Title a", "Title b", "Title c"}));
    EXPECT_EQ(os.seenIds(), (QSet<QString>{"a", "b", "c"}));
    EXPECT_EQ(host.badges.last(), 3);
}

TEST_F(OsNotificationsTest, AFailedToastIsTriedAgain) {
    deliver("Known");
    // Gets the baseline over with, so that Fresh is handled as a new item.
    refreshAndWait();
    const QString fresh = deliver("Fresh");
    host.failing.insert(osToastIdentity(fresh));
    refreshAndWait();
    EXPECT_FALSE(OsNotificationsService::instance().seenIds().contains(fresh));
    const auto before = host.shown.size();

    host.failing.clear();
    NotificationsInboxService::instance().windowIconified(); // not started: nothing
    // Forced because the inbox has not changed since the failure: a plain pass would publish
    // nothing and the toast layer would not get a second try.
    refreshAndWait(true);
    ASSERT_EQ(host.shown.size(), before + 1);
    EXPECT_EQ(host.shown.last().title, QStringLiteral("Fresh"));
    EXPECT_TRUE(OsNotificationsService::instance().seenIds().contains(fresh));
}

TEST_F(OsNotificationsTest, AnOpenPanelHoldsToastsBackUntilTheWindowLeaves) {
    auto &inbox = NotificationsInboxService::instance();
    inbox.start();
    waitIdle();
    deliver("Known");
    refreshAndWait();
    const auto before = host.shown.size();

    // The true marks a watcher that holds toasts back, like an open panel.
    inbox.attachWatcher(true);
    waitIdle();
    deliver("Held");
    refreshAndWait();
    EXPECT_EQ(host.shown.size(), before);

    // Nothing new is delivered here; the held toast can still appear because holding it back did
    // not mark it as seen.
    inbox.windowIconified();
    waitIdle();
    ASSERT_EQ(host.shown.size(), before + 1);
    EXPECT_EQ(host.shown.last().title, QStringLiteral("Held"));
    inbox.detachWatcher(true);

    // Going to the background shows what came meanwhile, once.
    inbox.attachWatcher(true);
    // The poll started by attaching may already pick this one up, or the refresh below does;
    // either way the watcher holds it back.
    deliver("Later");
    refreshAndWait();
    inbox.didChangeAppLifecycleState(AppLifecycleState::Hidden);
    waitIdle();
    // One for Held and one for Later, so hiding the window did not repeat the toast shown before.
    EXPECT_EQ(host.shown.size(), before + 2);
    inbox.detachWatcher(true);
}

TEST_F(OsNotificationsTest, NoToastOrBadgeAfterSignOutAndAZeroCountClears) {
    auto &inbox = NotificationsInboxService::instance();
    inbox.start();
    const QString a = deliver("A");
    waitIdle();
    runSync(inbox.markAllRead());
    waitIdle();
    EXPECT_EQ(host.badges.last(), 0);
    // At least one, as more than one pass may hand over a zero count.
    EXPECT_GE(host.cancelled, 1);

    inbox.stop();
    signedIn = false;
    // Work started by the stop must be over before the counts are taken, or it could change them
    // and look like activity after sign-out.
    waitIdle();
    const auto shown = host.shown.size();
    const auto badges = host.badges.size();
    deliver("After sign-out");
    inbox.refresh();
    waitIdle();
    EXPECT_EQ(host.shown.size(), shown);
    EXPECT_EQ(host.badges.size(), badges);
    EXPECT_TRUE(OsNotificationsService::instance().seenIds().isEmpty());
    Q_UNUSED(a);
}

TEST_F(OsNotificationsTest, ATappedPayloadReachesTheOpener) {
    QStringList opened;
    // The handler refers to a local list, so it is removed again before the test returns.
    OsNotificationsService::instance().setTapHandler([&](const QString &p) { opened << p; });
    // Tapped first so that the comparison below also proves that an empty payload was dropped.
    host.tap(QString());
    host.tap(QStringLiteral("{\"id\":\"n1\"}"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kWaitMs));
    EXPECT_EQ(opened, QStringList{QStringLiteral("{\"id\":\"n1\"}")});
    OsNotificationsService::instance().setTapHandler({});
}
