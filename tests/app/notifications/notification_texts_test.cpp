// Plain texts of notifications, issue labels and dates.

#include "app/issue_labels.h"
#include "app/notification_plain_text.h"

#include <gtest/gtest.h>

TEST(NotificationPlainText, MarkdownIsStrippedPlainTextKept) {
    // The second row has no markup and keeps even its outer spaces, while rows with markup lose
    // theirs. In the table row the outer pipes vanish and the inner one leaves a space between the
    // two around it, hence three spaces between a and b.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"  plain text, kept as is  ", "  plain text, kept as is  "},
        {"## Heading\n**bold** and *it*", "Heading\nbold and it"},
        {"[link](https://x.test) and ![alt](a.png)", "link and alt"},
        {":::center\n<span style=\"color:red\">red</span>\n:::", "red"},
        {"- one\n- two", "one\ntwo"},
        {"| a | b |", "a   b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(notificationPlainText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(IssueLabels, DatesAndAttention) {
    EXPECT_EQ(formatIssueDate(std::nullopt), QStringLiteral("—"));
    // Day and month differ, so swapping them would show: 4 March must give 04.03. Local time keeps
    // the expected text the same in any time zone.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6), Qt::LocalTime);
    EXPECT_EQ(formatIssueDate(at), QStringLiteral("04.03.2026 05:06"));

    AppNotification reply;
    reply.type = "user_issue_reply";
    reply.entityType = "user_issue";
    reply.entityId = "i1";
    reply.isActive = true;
    AppNotification comment = reply;
    comment.type = "user_issue_comment";
    // With true the reply marks the issue and the comment does not; with false it is the other way
    // round. Both notifications name i1, so the single-item calls below tell which one counted.
    EXPECT_EQ(attentionIssueIds(true, {reply, comment}), QSet<QString>{"i1"});
    EXPECT_TRUE(attentionIssueIds(true, {comment}).isEmpty());
    EXPECT_EQ(attentionIssueIds(false, {comment}), QSet<QString>{"i1"});
    EXPECT_TRUE(attentionIssueIds(false, {reply}).isEmpty());

    UserIssue issue;
    issue.id = "i1";
    issue.status = "open";
    EXPECT_TRUE(issueShowsAttention(issue, {"i1"}));
    issue.status = "resolved";
    // The id is in the set both times, so the status alone makes the difference.
    EXPECT_FALSE(issueShowsAttention(issue, {"i1"}));
}
