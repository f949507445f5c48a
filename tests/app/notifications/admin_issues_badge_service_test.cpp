// The support badge against the test service: the recount, its single
// flight, a failing status query (the count stays), and the timer periods.

#include "inbox_fixture.h"

#include "app/admin_issues_badge_service.h"
#include "app/issues_list_sync.h"
#include "data/issues/issues_repository_impl.h"
#include "domain/issues/issues_use_cases.h"

#include "issues_state.h"
#include "support/wait.h"

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// The one key for both fault injection and call counting, so it has to match the method path of
// the status queries.
constexpr const char *kList = "/morlan.IssuesService/ListIssues";

// The badge under test is one instance shared by the whole process, so whatever a test sets on it
// has to be undone in TearDown.
class AdminBadgeTest : public InboxFixture {
protected:
    void SetUp() override {
        InboxFixture::SetUp();
        issues = std::make_shared<IssuesUseCases>(std::make_shared<IssuesRepositoryImpl>(authorized, tokens));
        auto &badge = AdminIssuesBadgeService::instance();
        // Both providers capture this and read the members when called, so a test can flip
        // privileged midway without installing them again.
        badge.setUseCasesProvider([this] { return issues; });
        badge.setPrivilegedProvider([this] { return privileged; });
    }
    void TearDown() override {
        auto &badge = AdminIssuesBadgeService::instance();
        // Stop comes before the return to Resumed, so the badge is no longer running when it is
        // told of the foreground. The providers are cleared because their lambdas point into this
        // fixture, which is about to go away.
        badge.stop();
        badge.didChangeAppLifecycleState(AppLifecycleState::Resumed);
        badge.setUseCasesProvider({});
        badge.setPrivilegedProvider({});
        InboxFixture::TearDown();
    }

    // Writes straight into the service's state and notifies nobody, so the badge sees the issue
    // only at its next recount. The id goes into both byId and order.
    void addIssue(const std::string &id, const std::string &status) {
        service.state().with<testservice::IssuesState>([&](testservice::IssuesState &s) {
            testservice::StoredIssue stored;
            stored.issue.set_id(id);
            stored.issue.set_status(status);
            stored.issue.set_reporterid(userId);
            stored.issue.set_summary("Issue " + id);
            s.byId[id] = stored;
            s.order.push_back(id);
        });
    }

    // Processes events until the recount ends or kWaitMs passes. A timeout fails the test, but the
    // ASSERT returns only from this helper and the caller carries on.
    void waitRecount() {
        ASSERT_TRUE(QTest::qWaitFor([] { return !AdminIssuesBadgeService::instance().isRecounting(); }, kWaitMs));
    }

    std::shared_ptr<IssuesUseCases> issues;
    bool privileged = true;
};

} // namespace

TEST_F(AdminBadgeTest, CountsOpenAndInProgress) {
    addIssue("i1", "open");
    addIssue("i2", "open");
    addIssue("i3", "open");
    addIssue("i4", "in_progress");
    addIssue("i5", "in_progress");
    addIssue("i6", "resolved");
    auto &badge = AdminIssuesBadgeService::instance();
    badge.start();
    waitRecount();
    // Three open and two in progress make 5; the resolved one is left out.
    EXPECT_EQ(badge.count.value(), 5);
    EXPECT_EQ(badge.pollTimer().interval(), AdminIssuesBadgeService::kForegroundIntervalMs);

    badge.stop();
    EXPECT_EQ(badge.count.value(), 0);
}

// While the service cannot answer, the badge keeps the last count instead
// of dropping to what a failed query would count; it counts again after.
TEST_F(AdminBadgeTest, AFailedStatusQueryKeepsTheLastCount) {
    addIssue("i1", "open");
    addIssue("i2", "open");
    addIssue("i3", "open");
    addIssue("i4", "in_progress");
    auto &badge = AdminIssuesBadgeService::instance();
    badge.start();
    waitRecount();
    ASSERT_EQ(badge.count.value(), 4);

    // The open query passes (only slowed), the in-progress query fails.
    service.faults().delayNext(kList, std::chrono::milliseconds(1));
    service.faults().failNext(kList, grpc::Status(grpc::StatusCode::UNAVAILABLE, "down"));
    runSync(badge.refresh());
    waitRecount();
    // Counting the failed query as zero would give 3 here, the open issues alone.
    EXPECT_EQ(badge.count.value(), 4);

    // With this one there are four open and one in progress, so the working recount gives 5.
    addIssue("i5", "open");
    runSync(badge.refresh());
    waitRecount();
    EXPECT_EQ(badge.count.value(), 5);
}

TEST_F(AdminBadgeTest, ChangesDuringARecountCauseOneMorePass) {
    addIssue("i1", "open");
    auto &badge = AdminIssuesBadgeService::instance();
    badge.start();
    waitRecount();
    // Drops the calls made by start(), so that the total below covers only the passes from here
    // on.
    service.recorder().clear();
    // Kept instead of awaited at once, so the notifications below arrive while this recount is
    // still in flight.
    auto pass = badge.refresh();
    ASSERT_TRUE(badge.isRecounting());
    for (int i = 0; i < 5; ++i)
        IssuesListSync::instance().notifyChanged();
    runSync(std::move(pass));
    waitRecount();
    // Five notifications collapse into a single extra pass; a pass for each would have made twelve
    // calls.
    EXPECT_EQ(service.recorder().count(kList), 4u); // two passes of two totals
}

TEST_F(AdminBadgeTest, OrdinaryUsersGetNoBadgeAndTheBackgroundSlowsIt) {
    auto &badge = AdminIssuesBadgeService::instance();
    privileged = false;
    // A leftover count that start() has to clear when the user is not privileged.
    badge.count.set(7);
    badge.start();
    EXPECT_FALSE(badge.isRunning());
    EXPECT_EQ(badge.count.value(), 0);

    privileged = true;
    addIssue("i1", "open");
    // Needed again after the role change, because the first start() left the badge not running.
    badge.start();
    waitRecount();
    service.recorder().clear();
    badge.didChangeAppLifecycleState(AppLifecycleState::Hidden);
    EXPECT_EQ(badge.pollTimer().interval(), AdminIssuesBadgeService::kBackgroundIntervalMs);
    EXPECT_FALSE(badge.isRecounting());
    badge.didChangeAppLifecycleState(AppLifecycleState::Resumed);
    EXPECT_EQ(badge.pollTimer().interval(), AdminIssuesBadgeService::kForegroundIntervalMs);
    waitRecount();
    // One pass of two queries, caused by the return to the foreground; going to the background
    // only lengthened the period.
    EXPECT_EQ(service.recorder().count(kList), 2u);
    EXPECT_EQ(badge.count.value(), 1);
}

TEST(IssuesListSyncTest, RemovedIds) {
    auto &sync = IssuesListSync::instance();
    // The instance outlives single tests, so the checks count from the current revision and not
    // from zero.
    const int start = sync.revision.value();
    sync.notifyRemoved(QStringLiteral("  "));
    EXPECT_EQ(sync.revision.value(), start);
    sync.notifyRemoved(QStringLiteral(" a "));
    sync.notifyRemoved(QStringLiteral("a"));
    sync.notifyRemoved(QStringLiteral("b"));
    // The blank id is ignored, while the repeated "a" still raises the revision though the set
    // does not grow: three steps, two ids.
    EXPECT_EQ(sync.revision.value(), start + 3);
    EXPECT_EQ(sync.removedIds(), (QSet<QString>{"a", "b"}));
    const QList<QString> rows{"a", "c"};
    EXPECT_EQ(sync.withoutRemoved<QString>(rows, [](const QString &s) { return s; }), QList<QString>{"c"});
    // Takes the ids a fresh list still holds and forgets the removed ones missing from it: "b"
    // goes, "a" stays hidden. The empty list below then releases "a" as well.
    sync.ackGoneFrom({"a", "c"});
    EXPECT_EQ(sync.removedIds(), QSet<QString>{"a"});
    sync.ackGoneFrom({});
    EXPECT_TRUE(sync.removedIds().isEmpty());
}
