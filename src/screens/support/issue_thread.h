#pragma once

#include "domain/issues/issue_comment_poll.h"
#include "domain/issues/user_issue.h"

#include <exception>

// The conversation of a live issue card: when polling stops, the poll
// cursor and the merge of one poll into the issue held.

// True exactly for "resolved" and "withdrawn".
bool shouldStopIssuePoll(const QString &status);
// The id of the last comment; empty for no comments.
QString lastIssueCommentId(const QList<IssueComment> &comments);
// The cursor of the next poll: the last comment's id, else the issue id.
QString issuePollAfter(const UserIssue &issue);
// The issue with the poll's new comments appended (known and empty ids are
// skipped) and the poll's status. The same issue when nothing changes.
UserIssue applyIssueCommentPoll(const UserIssue &issue, const IssueCommentPoll &poll);

// The failure says the issue no longer exists: HTTP 404, gRPC code 5, or the
// application codes 30000 and 30005.
bool isIssueMissingError(std::exception_ptr error);
// The service asks to poll less often: HTTP 429 or application codes 11000
// to 11002.
bool isIssueSlowDownError(std::exception_ptr error);
