/*
 * Holds the rules of a polled issue conversation as free functions without state. A caller takes
 * the cursor from issuePollAfter(), merges the answer with applyIssueCommentPoll() and sorts
 * failures with the two error tests.
 */
#include "screens/support/issue_thread.h"

#include "core/errors/api_exception.h"

#include <QSet>

bool shouldStopIssuePoll(const QString &status)
{
    return status == QLatin1String("resolved") || status == QLatin1String("withdrawn");
}

QString lastIssueCommentId(const QList<IssueComment> &comments)
{
    return comments.isEmpty() ? QString() : comments.last().id;
}

QString issuePollAfter(const UserIssue &issue)
{
    const QString last = lastIssueCommentId(issue.comments);
    return last.isEmpty() ? issue.id : last;
}

UserIssue applyIssueCommentPoll(const UserIssue &issue, const IssueCommentPoll &poll)
{
    if (poll.comments.isEmpty() && poll.status == issue.status)
        return issue;
    QSet<QString> known;
    known.reserve(issue.comments.size());
    for (const auto &c : issue.comments)
        known.insert(c.id);
    // Keeps the poll's order and drops repeats, also those within one poll: with a and b held, a
    // poll of b, c, c adds c once.
    QList<IssueComment> fresh;
    for (const auto &c : poll.comments) {
        if (!c.id.isEmpty() && !known.contains(c.id)) {
            known.insert(c.id);
            fresh.append(c);
        }
    }
    // A poll can hold nothing but known comments; without a new status that is no change either.
    if (fresh.isEmpty() && poll.status == issue.status)
        return issue;
    return issue.copyWith(issue.comments + fresh, poll.status);
}

namespace {

// An exception_ptr can be inspected only by rethrowing it. The exception is copied into the
// caller's holder because the caught reference ends with the handler; the returned pointer is
// valid as long as that holder.
const ApiException *apiOf(std::exception_ptr error, ApiException &holder)
{
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        holder = e;
        return &holder;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

bool isIssueMissingError(std::exception_ptr error)
{
    ApiException holder;
    const ApiException *e = apiOf(error, holder);
    if (!e)
        return false;
    return e->httpStatus == 404 || e->grpcCode == 5 || e->code == 30000 || e->code == 30005;
}

bool isIssueSlowDownError(std::exception_ptr error)
{
    ApiException holder;
    const ApiException *e = apiOf(error, holder);
    if (!e)
        return false;
    return e->httpStatus == 429 || e->code == 11000 || e->code == 11001 || e->code == 11002;
}
