// The live issue card's state against the test service, with the poll clock
// advanced by hand: the 3 s period, the merge and the cursor, the 8 s
// slow-down, the missing issue, closing, and which controls show.

#include "support_fixture.h"

#include "app_error.h"
#include "screens/support/issue_card_controller.h"
#include "support/wait.h"

#include <QSignalSpy>

using morlan::test::runSync;
using morlan::test::kWaitMs;

namespace {

// The full method names serve both the recorder, which counts calls, and the faults, which fail or
// hold them.
constexpr const char *kPoll = "/morlan.IssuesService/PollIssueComments";
constexpr const char *kGet = "/morlan.IssuesService/GetIssue";

// Drives a real controller against the test service. Time passes only when a test advances the
// clock, while replies arrive through the event loop, so a test first moves the clock and then
// waits.
class IssueCardTest : public SupportFixture {
protected:
    // Opens the card as the reporter and returns once the load and the first poll are over. Tests
    // therefore start with one poll made, even when that poll was set up to fail.
    std::unique_ptr<IssueCardController> openAsBob(const UserIssue &issue)
    {
        signInAs(bobId);
        auto card = std::make_unique<IssueCardController>(std::nullopt, issue.id, std::nullopt,
                                                          servicesAs(bobId, false, false));
        card->open();
        settle(*card);
        return card;
    }

    // Waits until neither a load nor a poll is running. Call it right after the step that starts
    // one: with nothing under way it returns at once.
    void settle(IssueCardController &card)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card.loading() && !card.polling(); }, kWaitMs));
    }

    // The cursor of the latest poll. At least one poll must have been recorded before.
    std::string lastAfter()
    {
        return service.recorder().last(kPoll)->requestAs<morlan::PollIssueCommentsRequest>()->after();
    }

    // Adds a comment from the support side, then signs Bob in again, because the card's next poll
    // has to go out as him.
    void answerAsAnn(const QString &issueId, const QString &text)
    {
        signIn();
        runSync(issues->addComment(text, {}, issueId));
        signInAs(bobId);
    }
};

} // namespace

TEST_F(IssueCardTest, PollsEveryThreeSecondsAndMergesNewComments)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    // Loaded, then one tick at once from the issue id, then the 3 s period.
    ASSERT_TRUE(card->issue());
    EXPECT_EQ(polls(), 1u);
    // An issue without comments has no comment id to continue from, so the issue's own id is the
    // first cursor.
    EXPECT_EQ(lastAfter(), created.id.toStdString());
    EXPECT_EQ(card->timerInterval(), IssueCardController::kLiveIntervalMs);
    EXPECT_EQ(inboxRefreshes, 1); // the first successful tick refreshes the inbox

    answerAsAnn(created.id, QStringLiteral("Looking into it."));
    // One millisecond short of the period must not poll; the next one makes 2999 + 1 = 3000 and
    // does.
    clock.advance(2999);
    EXPECT_EQ(polls(), 1u);
    clock.advance(1);
    settle(*card);
    EXPECT_EQ(polls(), 2u);
    ASSERT_EQ(card->issue()->comments.size(), 1);
    const QString commentId = card->issue()->comments.front().id;
    EXPECT_EQ(card->issue()->comments.front().body, QStringLiteral("Looking into it."));
    // The answer also moved the status on the service, and the card shows it after the same tick.
    EXPECT_EQ(card->issue()->status, QStringLiteral("in_progress"));
    // The cursor has moved from the issue id to the newest comment.
    EXPECT_EQ(card->pollAfter(), commentId);
    // The new comment caused this second refresh. The empty poll that follows leaves the count at
    // 2.
    EXPECT_EQ(inboxRefreshes, 2);

    // The next poll carries the last comment's id; nothing new changes nothing.
    clock.advance(3000);
    settle(*card);
    EXPECT_EQ(polls(), 3u);
    EXPECT_EQ(lastAfter(), commentId.toStdString());
    EXPECT_EQ(card->issue()->comments.size(), 1);
    EXPECT_EQ(inboxRefreshes, 2);
}

// Goes through a rate limit, a success, an overload and a return to the foreground, checking after
// each which period is in force.
TEST_F(IssueCardTest, SlowsDownToEightSecondsAfterRateLimitUntilForeground)
{
    const UserIssue created = createAsBob();
    // Queued before the card opens, so the very first poll takes the failure.
    service.faults().failNext(kPoll, testservice::appErrorStatus(grpc::StatusCode::RESOURCE_EXHAUSTED, 429, "10429",
                                                                 "Too many requests", "Слишком много запросов"));
    auto card = openAsBob(created);
    EXPECT_EQ(polls(), 1u);
    EXPECT_EQ(card->timerInterval(), IssueCardController::kSlowIntervalMs);

    clock.advance(3000);
    EXPECT_EQ(polls(), 1u);
    // 3000 + 5000 = 8000 ms since the failed poll, which is the slow period, so the second poll is
    // due exactly here.
    clock.advance(5000);
    settle(*card);
    EXPECT_EQ(polls(), 2u);
    // A successful tick keeps the slow period.
    EXPECT_EQ(card->timerInterval(), IssueCardController::kSlowIntervalMs);

    // Overload codes slow down too.
    service.faults().failNext(kPoll, testservice::appErrorStatus(grpc::StatusCode::UNAVAILABLE, 503, "11001",
                                                                 "Busy", "Занято"));
    // Polls at once without any move of the clock, and this poll takes the queued 503.
    card->setForeground(true);
    settle(*card);
    EXPECT_EQ(polls(), 3u);
    EXPECT_EQ(card->timerInterval(), IssueCardController::kSlowIntervalMs);

    // Back in the foreground: one tick now and the 3 s period again.
    card->setForeground(false);
    EXPECT_FALSE(card->timerActive());
    // More than two slow periods pass in the background without a poll, since the timer is stopped
    // and not merely slowed.
    clock.advance(20000);
    EXPECT_EQ(polls(), 3u);
    card->setForeground(true);
    settle(*card);
    EXPECT_EQ(polls(), 4u);
    EXPECT_EQ(card->timerInterval(), IssueCardController::kLiveIntervalMs);
}

// An error that is neither a rate limit nor an overload costs one tick: the timer stays at 3 s and
// the loaded issue stays on the card.
TEST_F(IssueCardTest, OtherPollFailuresKeepThePeriod)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    service.faults().failNext(kPoll, testservice::appErrorStatus(grpc::StatusCode::INTERNAL, 500, "10000",
                                                                 "Internal", "Внутренняя"));
    clock.advance(3000);
    settle(*card);
    EXPECT_EQ(polls(), 2u);
    EXPECT_EQ(card->timerInterval(), IssueCardController::kLiveIntervalMs);
    ASSERT_TRUE(card->issue());
}

TEST_F(IssueCardTest, ClosesWhenTheIssueIsGone)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    QSignalSpy closed(card.get(), &IssueCardController::closeRequested);
    // Erased straight from the service's state, so no client call announces it and the card can
    // learn of it just by polling.
    service.state().with<testservice::IssuesState>(
        [&](testservice::IssuesState &s) { s.byId.erase(created.id.toStdString()); });

    clock.advance(3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, kWaitMs));
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    EXPECT_FALSE(card->timerActive());
    // The card also reports the id to the process-wide list sync, through which the issue lists
    // hear of it.
    EXPECT_TRUE(IssuesListSync::instance().removedIds().contains(created.id));
    const auto before = polls();
    // Ten live periods, enough to show that the timer does not start again.
    clock.advance(30000);
    EXPECT_EQ(polls(), before);
    // The sync outlives this test, so the removed id is acknowledged here.
    IssuesListSync::instance().ackGoneFrom({});
}

TEST_F(IssueCardTest, MissingOnLoadClosesWithoutPolling)
{
    auto card = std::make_unique<IssueCardController>(std::nullopt, QStringLiteral("no-such-issue"), std::nullopt,
                                                      servicesAs(userId, true, true));
    // Connected before open(), so that the signal cannot be missed.
    QSignalSpy closed(card.get(), &IssueCardController::closeRequested);
    card->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, kWaitMs));
    // The first tick follows a successful load, so a failed load leaves no poll at all.
    EXPECT_EQ(polls(), 0u);
    EXPECT_FALSE(card->timerActive());
    IssuesListSync::instance().ackGoneFrom({});
}

// Closes the card while a poll is out, then lets the answer come. The answer carries a new
// comment, so a card that still merged it would show it.
TEST_F(IssueCardTest, AClosedCardDropsItsPollAndStopsTheTimer)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    answerAsAnn(created.id, QStringLiteral("late answer"));
    // Holds the reply until the gate opens, which fixes the order: poll sent, card closed, answer
    // delivered.
    const auto gate = service.faults().holdNext(kPoll);
    clock.advance(3000);
    EXPECT_TRUE(card->polling());
    card->close();
    EXPECT_FALSE(card->timerActive());
    // The request still reaches the service after the close, so the count below is 2: the opening
    // poll and this one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, kWaitMs));
    gate->open();
    QTest::qWait(600); // shows that the answer, come to the closed card, changes nothing
    EXPECT_EQ(polls(), 2u);
    EXPECT_TRUE(card->issue()->comments.isEmpty());
    clock.advance(30000);
    EXPECT_EQ(polls(), 2u);
}

// Once a poll brings a resolution, the card loads the whole issue one more time and then falls
// silent.
TEST_F(IssueCardTest, APolledResolutionStopsPollingAndReloadsOnce)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    signIn();
    runSync(issues->resolve({}, created.id, QStringLiteral("Fixed in 1.8.1")));
    signInAs(bobId);
    // Taken before the tick, so the wait below sees the reload alone and not the load made on
    // opening.
    const auto gets = service.recorder().count(kGet);
    clock.advance(3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.recorder().count(kGet) == gets + 1 && !card->polling(); }, kWaitMs));
    EXPECT_EQ(card->issue()->status, QStringLiteral("resolved"));
    EXPECT_TRUE(card->issue()->hasResolution());
    EXPECT_FALSE(card->timerActive());
    EXPECT_FALSE(card->canComment());
    clock.advance(30000);
    // One poll on opening and one that brought the resolution; 30 s more add none.
    EXPECT_EQ(polls(), 2u);
}

TEST_F(IssueCardTest, OwnCommentReplacesTheIssueAndBlankOnesAreNotSent)
{
    const UserIssue created = createAsBob();
    auto card = openAsBob(created);
    // Blanks are trimmed to nothing, and the comment is refused before a request is made.
    EXPECT_FALSE(runSync(card->sendComment(QStringLiteral("   "), {})));
    EXPECT_EQ(service.recorder().count("/morlan.IssuesService/CreateIssueComment"), 0u);

    QSignalSpy sent(card.get(), &IssueCardController::commentSent);
    EXPECT_TRUE(runSync(card->sendComment(QStringLiteral("  **Photo** of the shelf  "),
                                          {IssueAttachment{QStringLiteral("shelf.txt"), "shelf"}})));
    EXPECT_EQ(sent.count(), 1);
    ASSERT_EQ(card->issue()->comments.size(), 1);
    // Trimming takes the outer blanks and leaves the markup inside as typed.
    EXPECT_EQ(card->issue()->comments.front().body, QStringLiteral("**Photo** of the shelf"));
    EXPECT_EQ(card->issue()->comments.front().files.size(), 1);
    // The user's own comment moves the cursor as well, so the next poll asks for what comes after
    // it.
    EXPECT_EQ(card->pollAfter(), card->issue()->comments.front().id);
    EXPECT_TRUE(card->stickToEnd());
    EXPECT_FALSE(card->sending());
}

// Needs no service: the issue is passed in and open() is never called, so the controls follow from
// the roles, the mode and the status alone.
TEST(IssueCardControls, VisibilityFollowsRolesModeAndStatus)
{
    struct Case {
        const char *name;
        // Without a value the roles decide the side. The privileged reporter shows it: with no
        // mode, resolve is shown and withdraw hidden; with false it is the other way round.
        std::optional<bool> adminMode;
        bool privileged;
        bool root;
        bool author;
        const char *status;
        // composer, resolve, withdraw, reopen, delete issue, delete comment
        std::array<bool, 6> shown;
    };
    // Reopen appears for root on a resolved issue but not on a withdrawn one. The unknown status
    // "closed" counts as final: no composer and no resolve, while root can still delete.
    const QList<Case> cases = {
        {"reporter, open", std::nullopt, false, false, true, "open", {true, false, true, false, false, false}},
        {"reporter, resolved", std::nullopt, false, false, true, "resolved", {false, false, false, false, false, false}},
        {"admin, in progress", std::nullopt, true, false, false, "in_progress", {true, true, false, false, false, false}},
        {"root, resolved", std::nullopt, true, true, false, "resolved", {false, false, false, true, true, true}},
        {"root, withdrawn", std::nullopt, true, true, false, "withdrawn", {false, false, false, false, true, true}},
        {"privileged reporter", std::nullopt, true, false, true, "open", {true, true, false, false, false, false}},
        {"privileged reporter as reporter", false, true, false, true, "open", {true, false, true, false, false, false}},
        {"admin mode off, not reporter", false, true, false, false, "open", {true, false, false, false, false, false}},
        {"stranger", std::nullopt, false, false, false, "open", {false, false, false, false, false, false}},
        {"unknown status", std::nullopt, true, true, false, "closed", {false, false, false, false, true, true}},
    };
    for (const auto &c : cases) {
        UserIssue issue;
        issue.id = QStringLiteral("iss-1");
        issue.reporterId = QStringLiteral("bob");
        issue.status = QString::fromLatin1(c.status);
        IssueCardServices s;
        // These lambdas refer to the current row, which is fine as the card is gone before the
        // loop moves on.
        s.privileged = [&] { return c.privileged; };
        s.root = [&] { return c.root; };
        // Authorship is not passed as a flag: the controller has to compare this id with the
        // issue's reporter.
        s.userId = [&] { return c.author ? QStringLiteral("bob") : QStringLiteral("ann"); };
        s.makeTimer = [] { return IssuePollTimer::create(); };
        IssueCardController card(c.adminMode, issue.id, issue, s);
        // Same order as the table's column list, since the arrays are compared position by
        // position.
        const std::array<bool, 6> shown{card.canComment(),  card.showResolve(),     card.showWithdraw(),
                                        card.showReopen(),  card.showDeleteIssue(), card.showDeleteComment()};
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// Checks which side of the talk a card stands on and when it shows presence. The argument names a
// side: true is support, false is the reporter.
TEST(IssueCardControls, BubbleSidesAndPresence)
{
    UserIssue issue;
    issue.id = QStringLiteral("iss-1");
    issue.reporterId = QStringLiteral("bob");
    issue.status = QStringLiteral("open");
    IssueCardServices s;
    s.privileged = [] { return true; };
    s.root = [] { return false; };
    s.userId = [] { return QStringLiteral("bob"); };
    s.makeTimer = [] { return IssuePollTimer::create(); };
    // A privileged reporter without an admin mode stands on the reporter side.
    IssueCardController reporter(std::nullopt, issue.id, issue, s);
    EXPECT_TRUE(reporter.isOwnSide(false));
    EXPECT_FALSE(reporter.isOwnSide(true));
    // The own side shows presence without any poll, whereas the other side needs one that saw it.
    EXPECT_TRUE(reporter.showsPresence(false));
    EXPECT_FALSE(reporter.showsPresence(true)); // no poll saw the peer yet
    // The support side with admin mode; a final issue shows no dots.
    issue.status = QStringLiteral("resolved");
    // The same user and roles as above; the mode given here is what moves the card to the support
    // side.
    IssueCardController support(true, issue.id, issue, s);
    EXPECT_TRUE(support.isOwnSide(true));
    // This is the card's own side, which did show presence on the open issue, so the final status
    // is what hides it.
    EXPECT_FALSE(support.showsPresence(true));
}
