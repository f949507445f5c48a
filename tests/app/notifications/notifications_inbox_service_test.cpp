// The inbox service against the test service: publishing, single flight,
// watchers, local reads and the end of a session.

#include "inbox_fixture.h"

using morlan::test::kWaitMs;
using morlan::test::runSync;



namespace {

// Calls to this method serve the tests as the count of passes that reached the service.
constexpr const char *kCount = "/morlan.NotificationsService/GetUnreadCount";

class InboxServiceTest : public InboxFixture {};

QStringList idsOf(const QList<AppNotification> &items) {
    QStringList ids;
    for (const auto &n : items)
        ids << n.id;
    return ids;
}

} // namespace

TEST_F(InboxServiceTest, PublishesOnlyChangesUnlessForced) {
    auto &inbox = NotificationsInboxService::instance();
    const QString first = deliver("First");
    const QString second = deliver("Second");
    // The service instance is shared between tests and its revision may already have moved, so the
    // checks compare with this value and not with zero.
    const int before = inbox.revision.value();

    refreshAndWait();
    EXPECT_EQ(inbox.unreadCount.value(), 2);
    // Size and membership are checked apart, so the test does not depend on the order of the
    // preview.
    EXPECT_EQ(idsOf(inbox.preview.value()).size(), 2);
    EXPECT_TRUE(idsOf(inbox.preview.value()).contains(first));
    EXPECT_TRUE(idsOf(inbox.preview.value()).contains(second));
    EXPECT_EQ(inbox.revision.value(), before + 1);
    // A growing badge list is the sign that the toast layer was called, so its length shows
    // whether a pass was handed on.
    const auto badgesAfterFirst = host.badges.size();

    // The same state again: nothing published, the desktop is not touched.
    refreshAndWait();
    EXPECT_EQ(inbox.revision.value(), before + 1);
    EXPECT_EQ(host.badges.size(), badgesAfterFirst);

    // Forced: published although nothing changed.
    refreshAndWait(true);
    EXPECT_EQ(inbox.revision.value(), before + 2);
    EXPECT_EQ(host.badges.size(), badgesAfterFirst + 1);
    EXPECT_EQ(host.badges.last(), 2);
}

TEST_F(InboxServiceTest, RequestsDuringAPassCauseOneMoreForcedPass) {
    auto &inbox = NotificationsInboxService::instance();
    deliver("One");
    refreshAndWait();
    const int before = inbox.revision.value();
    // Drops the calls of the refresh above, so the count below covers the overlapping requests
    // alone.
    service.recorder().clear();

    // A QCoro task starts at once and runs to its first suspension, so the pass is already under
    // way when refresh returns. That is what makes the next three calls fall inside it.
    auto running = inbox.refresh();
    ASSERT_TRUE(inbox.isRefreshing());
    // Dropping the returned task does not cancel its coroutine; the request still counts.
    inbox.refresh();
    inbox.refresh(true);
    inbox.refresh();
    runSync(std::move(running));
    // Covers the rerun, which may go on after the first task has ended.
    waitIdle();
    // Three requests during one pass fold into a single rerun: 1 + 1 = 2 calls, not 4.
    EXPECT_EQ(service.recorder().count(kCount), 2u);
    // The first pass found nothing new; the rerun was forced.
    EXPECT_EQ(inbox.revision.value(), before + 1);
}

TEST_F(InboxServiceTest, NothingWhileSignedOutAndFailuresKeepTheLastState) {
    auto &inbox = NotificationsInboxService::instance();
    deliver("One");
    signedIn = false;
    refreshAndWait();
    // Signed out, a refresh does not even ask the service, although a notification is waiting
    // there.
    EXPECT_EQ(service.recorder().count(kCount), 0u);
    EXPECT_EQ(inbox.unreadCount.value(), 0);

    signedIn = true;
    refreshAndWait();
    ASSERT_EQ(inbox.unreadCount.value(), 1);
    const int revision = inbox.revision.value();
    deliver("Two");
    // Two notifications are unread by now, so a count that still reads 1 below is the last good
    // state, neither the new one nor a reset to zero.
    service.faults().failNext(kCount, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    refreshAndWait();
    EXPECT_EQ(inbox.unreadCount.value(), 1);
    // A failed pass publishes nothing, so those who follow the revision are not woken for it.
    EXPECT_EQ(inbox.revision.value(), revision);
}

TEST_F(InboxServiceTest, WatchersSetThePollInterval) {
    auto &inbox = NotificationsInboxService::instance();
    inbox.detachWatcher(true); // without a matching attach
    // Both counters stop at zero; at -1 they would cancel out the next attach.
    EXPECT_EQ(inbox.watcherCount(), 0);
    EXPECT_EQ(inbox.hidePopupWatcherCount(), 0);

    inbox.start();
    waitIdle();
    EXPECT_TRUE(inbox.pollTimer().isActive());
    EXPECT_EQ(inbox.pollTimer().interval(), NotificationsInboxService::kIdleIntervalMs);

    // Starting has polled once already; clearing here leaves the call made by attaching as the
    // only one counted.
    service.recorder().clear();
    inbox.attachWatcher(true);
    // Read before any waiting: the interval changes inside attachWatcher, not when its poll ends.
    EXPECT_EQ(inbox.pollTimer().interval(), NotificationsInboxService::kWatchedIntervalMs);
    waitIdle();
    EXPECT_EQ(service.recorder().count(kCount), 1u); // attaching polls at once

    inbox.detachWatcher(true);
    EXPECT_EQ(inbox.pollTimer().interval(), NotificationsInboxService::kIdleIntervalMs);

    // A tick of the timer is one poll.
    deliver("Tick");
    // Fires the timer's signal by name, as timeout is a private signal that code outside QTimer
    // cannot emit, and the test need not sit through the real interval.
    QMetaObject::invokeMethod(&inbox.pollTimer(), "timeout");
    waitIdle();
    EXPECT_EQ(inbox.unreadCount.value(), 1);
}

TEST_F(InboxServiceTest, LocalReadsShowAtOnce) {
    auto &inbox = NotificationsInboxService::instance();
    const QString a = deliver("A");
    const QString b = deliver("B");
    refreshAndWait();
    ASSERT_EQ(inbox.unreadCount.value(), 2);

    // An id outside the preview still lowers the count, 2 to 1. Together with a and b that makes
    // three reads for two unread notifications, which is how the floor at zero is reached below.
    inbox.applyLocalRead(QStringLiteral("not-in-preview"));
    EXPECT_EQ(inbox.unreadCount.value(), 1);
    inbox.applyLocalRead(a);
    EXPECT_EQ(inbox.unreadCount.value(), 0);
    EXPECT_FALSE(idsOf(inbox.preview.value()).contains(a));
    inbox.applyLocalRead(b);
    EXPECT_EQ(inbox.unreadCount.value(), 0); // never below zero
    EXPECT_TRUE(inbox.wasMarkedRead(a));
    // An empty id is ignored and not remembered as read.
    inbox.applyLocalRead(QString());
    EXPECT_FALSE(inbox.wasMarkedRead(QString()));
}

TEST_F(InboxServiceTest, MarkReadAndReadAllReachTheService) {
    auto &inbox = NotificationsInboxService::instance();
    const QString a = deliver("A");
    const QString b = deliver("B");
    refreshAndWait();

    runSync(inbox.markRead(a));
    waitIdle();
    EXPECT_EQ(inbox.unreadCount.value(), 1);
    EXPECT_EQ(idsOf(inbox.preview.value()), QStringList{b});

    runSync(inbox.markAllRead());
    waitIdle();
    EXPECT_EQ(inbox.unreadCount.value(), 0);
    EXPECT_TRUE(inbox.preview.value().isEmpty());
    // The id b was never marked by itself; "read all" has to cover it too.
    EXPECT_TRUE(inbox.wasMarkedRead(b));

    // An arrival after "read all" is not covered by it.
    const QString c = deliver("C");
    refreshAndWait();
    EXPECT_EQ(inbox.unreadCount.value(), 1);
    EXPECT_FALSE(inbox.wasMarkedRead(c));
}

TEST_F(InboxServiceTest, StopDropsALatePassAndStartsClean) {
    auto &inbox = NotificationsInboxService::instance();
    inbox.start();
    waitIdle();
    const QString a = deliver("A");
    inbox.applyLocalRead(QStringLiteral("x"));
    // Taken after the local read, so a change made by that read does not disturb the comparison
    // below.
    const int revision = inbox.revision.value();

    // A poll still waiting for the service when the session ends.
    const auto gate = service.faults().holdNext(kCount);
    QCoro::Task<void> late = inbox.refresh();
    ASSERT_TRUE(inbox.isRefreshing());
    const auto toastsBefore = host.shown.size();
    inbox.stop();
    signedIn = false;
    // Waits until the request has really arrived at the service. Only then is the answer sure to
    // be a late one for a session that has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    gate->open();
    runSync(std::move(late)); // the poll has had the late answer and ended
    // A is unread at the service, so accepting the late answer would give 1 here.
    EXPECT_EQ(inbox.unreadCount.value(), 0);
    EXPECT_TRUE(inbox.preview.value().isEmpty());
    EXPECT_EQ(inbox.revision.value(), revision);
    EXPECT_EQ(host.shown.size(), toastsBefore);
    EXPECT_EQ(host.badges.last(), 0);

    signedIn = true;
    inbox.start();
    waitIdle();
    // The local read of x belonged to the ended session and must not carry over, while A, never
    // read, comes back.
    EXPECT_FALSE(inbox.wasMarkedRead(QStringLiteral("x")));
    EXPECT_EQ(inbox.unreadCount.value(), 1);
    EXPECT_EQ(idsOf(inbox.preview.value()), QStringList{a});
}
