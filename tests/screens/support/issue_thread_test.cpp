// The thread functions: the poll cursor, the merge of a poll, and which
// failures mean a missing issue or a slow-down.

#include "core/errors/api_exception.h"
#include "screens/support/issue_thread.h"

#include <gtest/gtest.h>

namespace {

IssueComment comment(const char *id, const char *body = "")
{
    IssueComment c;
    c.id = QString::fromLatin1(id);
    c.body = QString::fromLatin1(body);
    return c;
}

// The fixed id iss-1 is what the cursor test expects back when the list of comments is empty.
UserIssue issueWith(QList<IssueComment> comments, const char *status = "open")
{
    UserIssue i;
    i.id = QStringLiteral("iss-1");
    i.status = QString::fromLatin1(status);
    i.comments = std::move(comments);
    return i;
}

QStringList idsOf(const UserIssue &issue)
{
    QStringList ids;
    for (const auto &c : issue.comments)
        ids.append(c.id);
    return ids;
}

} // namespace

// The cursor is the id of the last comment held, so c1 and c2 give c2. With no comments
// lastIssueCommentId returns an empty string and the cursor falls back to the issue's own id.
TEST(IssueThread, PollCursorAndStopStatuses)
{
    EXPECT_EQ(issuePollAfter(issueWith({})), QStringLiteral("iss-1"));
    EXPECT_EQ(issuePollAfter(issueWith({comment("c1"), comment("c2")})), QStringLiteral("c2"));
    EXPECT_TRUE(lastIssueCommentId({}).isEmpty());
    for (const char *s : {"resolved", "withdrawn"})
        EXPECT_TRUE(shouldStopIssuePoll(QString::fromLatin1(s))) << s;
    // The match is exact: a capitalised Resolved, an empty status and the unlisted closed all
    // leave polling on.
    for (const char *s : {"open", "in_progress", "", "Resolved", "closed"})
        EXPECT_FALSE(shouldStopIssuePoll(QString::fromLatin1(s))) << s;
}

TEST(IssueThread, MergeAppendsOnlyNewCommentsInPollOrder)
{
    struct Case {
        const char *name;
        QList<IssueComment> polled;
        const char *pollStatus;
        QStringList ids;
        const char *status;
    };
    // Each case starts from c1 and c2. Known ids keep their place even when the poll returns them
    // in another order, and an id repeated within one poll is added once: c3, c3, c4 ends as c1,
    // c2, c3, c4. The status follows the poll even when it brings no new comment.
    const QList<Case> cases = {
        {"nothing new", {}, "open", {"c1", "c2"}, "open"},
        {"known only", {comment("c2"), comment("c1")}, "open", {"c1", "c2"}, "open"},
        {"empty ids skipped", {comment(""), comment("c3")}, "open", {"c1", "c2", "c3"}, "open"},
        {"duplicate in one poll", {comment("c3"), comment("c3"), comment("c4")}, "open", {"c1", "c2", "c3", "c4"},
         "open"},
        {"status only", {}, "in_progress", {"c1", "c2"}, "in_progress"},
        {"known comments, new status", {comment("c2")}, "resolved", {"c1", "c2"}, "resolved"},
    };
    const UserIssue held = issueWith({comment("c1"), comment("c2")});
    for (const auto &c : cases) {
        IssueCommentPoll poll;
        poll.status = QString::fromLatin1(c.pollStatus);
        poll.comments = c.polled;
        const UserIssue merged = applyIssueCommentPoll(held, poll);
        EXPECT_EQ(idsOf(merged), c.ids) << c.name;
        EXPECT_EQ(merged.status, QString::fromLatin1(c.status)) << c.name;
        EXPECT_EQ(merged.summary, held.summary) << c.name;
    }
}

TEST(IssueThread, MissingAndSlowDownFailures)
{
    // Wrapped as an exception_ptr because the two checks take a captured exception, which may also
    // be null or of another type.
    auto api = [](int http, std::optional<int> code, std::optional<int> grpc) {
        return std::make_exception_ptr(ApiException(http, code, grpc, QStringLiteral("x")));
    };
    struct Case {
        const char *name;
        std::exception_ptr error;
        bool missing;
        bool slow;
    };
    // One sign is enough for a missing issue: HTTP 404, gRPC 5 (NOT_FOUND), or code 30000 or 30005
    // under other statuses. The codes 11000, 11002 and 11003 share HTTP 503 and gRPC 14, so only
    // the code separates a slow-down from an ordinary failure. A foreign exception and a null
    // pointer are neither.
    const QList<Case> cases = {
        {"http 404", api(404, std::nullopt, std::nullopt), true, false},
        {"grpc not found", api(0, std::nullopt, 5), true, false},
        {"code 30000", api(400, 30000, 9), true, false},
        {"code 30005", api(409, 30005, 9), true, false},
        {"http 429", api(429, std::nullopt, 8), false, true},
        {"code 11000", api(503, 11000, 14), false, true},
        {"code 11002", api(503, 11002, 14), false, true},
        {"code 11003", api(503, 11003, 14), false, false},
        {"network", api(0, std::nullopt, 14), false, false},
        {"not an api failure", std::make_exception_ptr(std::runtime_error("x")), false, false},
        {"none", nullptr, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isIssueMissingError(c.error), c.missing) << c.name;
        EXPECT_EQ(isIssueSlowDownError(c.error), c.slow) << c.name;
    }
}
