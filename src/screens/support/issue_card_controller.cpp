/*
 * Runs one open issue card: it loads the issue, polls it for news while its status allows, and
 * carries out comments, resolving, withdrawing, reopening and deletion. openCard fills `_issue`
 * and starts the timer, whose ticks merge polls into it; views follow through changed() and the
 * scroll and close signals. Actions that go through beginAction stop the timer and hold `_busy`
 * until the card closes or polling resumes. A reply may arrive after the card is gone, so
 * coroutines check `self` and `_closed`, and actions keep copies in AfterReply.
 */
#include "screens/support/issue_card_controller.h"

#include "app/issues_list_sync.h"
#include "app/session/session_scope.h"
#include "core/errors/api_exception.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "domain/issues/issues_use_cases.h"
#include "screens/support/issue_thread.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcIssueCard, "morlan.support.card")

namespace {

// The inbox keeps its own failures; a missing inbox is no failure here.
// Takes the refresh by value, so it runs on after the card is gone.
QCoro::Task<void> refreshInboxWith(std::function<QCoro::Task<void>()> refresh)
{
    // An empty function is a valid setup and completes at once.
    if (!refresh)
        co_return;
    try {
        co_await refresh();
    } catch (...) {
    }
}

// What a missing issue means beyond its card: the lists drop it, the inbox
// is read again and the user is told (once per card).
void reportIssueMissing(const QString &issueId, std::function<QCoro::Task<void>()> refresh, bool warn)
{
    IssuesListSync::instance().notifyRemoved(issueId);
    // Detached, so callers that are not coroutines can report a missing issue without waiting for
    // the inbox.
    detachTask(refreshInboxWith(std::move(refresh)));
    if (warn) {
        AppTooltipNotifier::instance().showResolved(ResolvedAppMessage{
            AppMessageStatus::warn, Translator::translate(TR_KEY("issue_deleted")), TR_KEY("issue_deleted")});
    }
}

} // namespace

// With `initial` the card has something to show before the load ends, and `_pollAfter` gets its
// starting point from that row. `_pollAfter` is derived from `_issue`, so whoever replaces the
// issue must recompute it.
IssueCardController::IssueCardController(std::optional<bool> adminMode, QString issueId,
                                         std::optional<UserIssue> initial, IssueCardServices services,
                                         QObject *parent)
    : QObject(parent)
    , _adminMode(adminMode)
    , _issueId(std::move(issueId))
    , _services(std::move(services))
    , _issue(std::move(initial))
{
    _timer = _services.makeTimer ? _services.makeTimer() : IssuePollTimer::create();
    if (_issue)
        _pollAfter = issuePollAfter(*_issue);
}

IssueCardController::~IssueCardController()
{
    close();
}

void IssueCardController::open()
{
    detachTask(openCard());
}

// Ignored during a load, so two loads started from here do not overlap. The failure flag is
// cleared before changed(), so the view goes back to its loading state first.
void IssueCardController::loadAgain()
{
    if (_closed || _loading)
        return;
    _loading = true;
    _loadFailed = false;
    Q_EMIT changed();
    detachTask(openCard());
}

// Nothing here sets `_closed` back, so closing is final. Repeated calls do no harm: closeItself
// and the destructor may both come through here.
void IssueCardController::close()
{
    _closed = true;
    if (_timer)
        _timer->stop();
}

bool IssueCardController::timerActive() const
{
    return _timer && _timer->isActive();
}

int IssueCardController::timerInterval() const
{
    return _timer ? _timer->interval() : 0;
}

bool IssueCardController::isAdmin() const
{
    return _services.privileged && _services.privileged();
}

bool IssueCardController::isRoot() const
{
    return _services.root && _services.root();
}

// An empty user id is nobody's, so it does not match an issue whose reporter id is empty too.
bool IssueCardController::isAuthor() const
{
    if (!_issue)
        return false;
    const QString me = _services.userId ? _services.userId() : QString();
    return !me.isEmpty() && me == _issue->reporterId;
}

// A given mode decides alone. Otherwise an admin looking at their own issue is on the author's
// side, not the reviewer's.
bool IssueCardController::reviewerView() const
{
    if (_adminMode)
        return *_adminMode;
    return isAdmin() && !isAuthor();
}

// Unlike reviewerView this ignores authorship. For an admin's own issue without a given mode,
// supportRule is true while reviewerView is false, so that card offers to resolve and not to
// withdraw.
bool IssueCardController::supportRule() const
{
    return _adminMode ? *_adminMode : isAdmin();
}

bool IssueCardController::canComment() const
{
    return _issue && _issue->isActive() && !_busy && (isAuthor() || isAdmin());
}

bool IssueCardController::showResolve() const
{
    return _issue && _issue->isActive() && isAdmin() && supportRule();
}

// Requires the opposite supportRule of showResolve, so the two are not offered together. An admin
// who wrote the issue gets this one only when the card was opened with admin mode false.
bool IssueCardController::showWithdraw() const
{
    return _issue && _issue->isActive() && isAuthor() && !supportRule();
}

// Depends on the exact status, so an issue that ended in another way cannot be reopened from here.
bool IssueCardController::showReopen() const
{
    return _issue && isRoot() && _issue->status == QLatin1String("resolved");
}

bool IssueCardController::showDeleteIssue() const
{
    return isRoot();
}

bool IssueCardController::showDeleteComment() const
{
    return isRoot() && !_busy && !_sending;
}

// Blank text is fine as long as there is an attachment: three spaces and one file can be sent,
// three spaces alone cannot.
bool IssueCardController::canSendComment(const QString &text, int attachments) const
{
    return !_sending && !_busy && (!text.trimmed().isEmpty() || attachments > 0);
}

bool IssueCardController::isOwnSide(bool supportSide) const
{
    return supportSide == reviewerView();
}

// The viewer's own side counts as present while the issue is active, since this card is open; the
// other side depends on what the last poll said.
bool IssueCardController::showsPresence(bool supportSide) const
{
    if (!_issue || !_issue->isActive())
        return false;
    return isOwnSide(supportSide) || _peerOpen;
}

// An admin's address is shown to other admins only; everyone else reads the general support name.
// For other authors the address is shown to any viewer, with a general name when it is empty.
QString IssueCardController::commentAuthor(const IssueComment &comment) const
{
    if (comment.authorKind == QLatin1String("admin")) {
        if (isAdmin() && !comment.authorEmail.isEmpty())
            return comment.authorEmail;
        return Translator::translate(TR_KEY("issue_comment_author_admin"));
    }
    if (!comment.authorEmail.isEmpty())
        return comment.authorEmail;
    return Translator::translate(TR_KEY("issue_comment_author_user"));
}

// Callers need not look at the status first: with no issue, or one whose status ends polling, this
// stops the timer instead.
void IssueCardController::startLiveTimer(int intervalMs)
{
    if (_closed)
        return;
    if (_issue && !shouldStopIssuePoll(_issue->status)) {
        QPointer<IssueCardController> self(this);
        _timer->start(intervalMs, [self] {
            if (self)
                detachTask(self->tick());
        });
    } else {
        stopLiveTimer();
    }
}

void IssueCardController::stopLiveTimer()
{
    _timer->stop();
}

void IssueCardController::refreshInboxDetached()
{
    detachTask(refreshInbox());
}

// Not a coroutine itself: it passes a copy of the function on, so the returned task does not refer
// to the card.
QCoro::Task<void> IssueCardController::refreshInbox()
{
    return refreshInboxWith(_services.refreshInbox);
}

QCoro::Task<void> IssueCardController::openCard()
{
    QPointer<IssueCardController> self(this);
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases) {
        _loading = false;
        Q_EMIT changed();
        co_return;
    }
    // Errors other than a missing issue leave the card open, so loadAgain can be used. A missing
    // issue closes it.
    try {
        UserIssue loaded = co_await useCases->getIssue(_issueId);
        if (!self || _closed)
            co_return;
        _issue = loaded;
        _pollAfter = issuePollAfter(loaded);
        _loading = false;
        Q_EMIT changed();
        Q_EMIT scrollToEndRequested(false);
        if (loaded.isActive()) {
            // The first poll goes out at once instead of after a full period; the timer then takes
            // over.
            detachTask(tick());
            startLiveTimer();
        }
    } catch (...) {
        if (!self || _closed)
            co_return;
        const auto error = std::current_exception();
        if (isIssueMissingError(error)) {
            handleIssueMissing();
            co_return;
        }
        AppTooltipNotifier::instance().showErrorFromException(error);
        _loading = false;
        // With the row it was opened from, the card shows that row.
        _loadFailed = !_issue.has_value();
        Q_EMIT changed();
    }
}

QCoro::Task<void> IssueCardController::tick()
{
    // One poll at a time, and none during an action, whose reply decides what the card shows next.
    if (_closed || _polling || _busy)
        co_return;
    if (!_issue || shouldStopIssuePoll(_issue->status)) {
        stopLiveTimer();
        co_return;
    }
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases)
        co_return;
    QPointer<IssueCardController> self(this);
    // Each way out below that still has a card must clear this flag, or the guard at the top would
    // turn away later ticks for good.
    _polling = true;
    try {
        const IssueCommentPoll poll = co_await useCases->pollComments(_pollAfter, _issueId);
        if (!self)
            co_return;
        if (_closed || !_issue) {
            _polling = false;
            co_return;
        }
        // Asked before changed() lets the view add the new comments; afterwards a reader who was
        // at the bottom could seem to be far from it. Without a callback the reader counts as
        // being there.
        const bool nearEnd = nearThreadBottom ? nearThreadBottom() : true;
        const UserIssue before = *_issue;
        // The old state is kept for comparison: 3 comments before and 5 after the merge count as
        // grown, while equal numbers do not, even if the status changed.
        const UserIssue merged = applyIssueCommentPoll(before, poll);
        const bool grew = merged.comments.size() > before.comments.size();
        const bool statusChanged = merged.status != before.status;
        _issue = merged;
        _peerOpen = poll.peerOpen;
        _pollAfter = issuePollAfter(merged);
        Q_EMIT changed();
        // The first successful poll refreshes the inbox, later ones only when comments have
        // arrived, which spares a request per period.
        if (!_inboxRefreshed || grew) {
            _inboxRefreshed = true;
            refreshInboxDetached();
        }
        if (statusChanged)
            IssuesListSync::instance().notifyChanged();
        // A reader further up the thread is not pulled down, unless they have just sent a comment.
        // That exception is used up by one scroll.
        if (grew && (nearEnd || _stickToEnd)) {
            _stickToEnd = false;
            Q_EMIT scrollToEndRequested(true);
        }
        if (shouldStopIssuePoll(merged.status)) {
            stopLiveTimer();
            // The poll that brought the final status is followed by one full read of the issue,
            // since no later tick will update the card. `_polling` stays set meanwhile.
            if (statusChanged) {
                co_await refreshClosedCard();
                if (!self)
                    co_return;
            }
        } else if (!_timer->isActive()) {
            startLiveTimer();
        }
        _polling = false;
    } catch (...) {
        if (!self)
            co_return;
        _polling = false;
        if (_closed)
            co_return;
        const auto error = std::current_exception();
        if (isIssueMissingError(error)) {
            handleIssueMissing();
        } else if (isIssueSlowDownError(error)) {
            // A request to slow down is not an error for the user; the timer is restarted with the
            // longer period.
            startLiveTimer(kSlowIntervalMs);
        } else {
            qCDebug(lcIssueCard) << "poll failed; the next period tries again";
        }
    }
}

// A last read for an issue that has just ended. If it fails for a reason other than a missing
// issue, the card quietly keeps the state merged from the poll.
QCoro::Task<void> IssueCardController::refreshClosedCard()
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases)
        co_return;
    QPointer<IssueCardController> self(this);
    try {
        UserIssue loaded = co_await useCases->getIssue(_issueId);
        if (!self || _closed)
            co_return;
        _issue = loaded;
        _pollAfter = issuePollAfter(loaded);
        _peerOpen = false;
        Q_EMIT changed();
    } catch (...) {
        if (!self || _closed)
            co_return;
        if (isIssueMissingError(std::current_exception()))
            handleIssueMissing();
    }
}

// Also reached when the card is already closed: the lists and the inbox still hear of it, while
// closeItself does nothing. `_missingHandled` limits the user's warning to the first time.
void IssueCardController::handleIssueMissing()
{
    stopLiveTimer();
    reportIssueMissing(_issueId, _services.refreshInbox, !_missingHandled);
    _missingHandled = true;
    closeItself();
}

void IssueCardController::closeItself()
{
    if (_closed)
        return;
    // Closed first, so whoever handles the signal finds the timer stopped and a second call emits
    // nothing.
    close();
    Q_EMIT closeRequested(true);
}

// Null means the action must not start, and nothing has changed. After any other result the caller
// has to end by closing the card or clearing `_busy`, because comments, ticks and further actions
// are refused until then. A poll already on its way is not cancelled.
std::shared_ptr<IssuesUseCases> IssueCardController::beginAction()
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases || _busy)
        return nullptr;
    stopLiveTimer();
    _busy = true;
    Q_EMIT changed();
    return useCases;
}

void IssueCardController::setForeground(bool foreground)
{
    if (_closed)
        return;
    if (foreground) {
        if (!_issue || shouldStopIssuePoll(_issue->status))
            return;
        // Polls at once to catch up on what was missed in the background, then goes on at the
        // normal period.
        detachTask(tick());
        startLiveTimer();
    } else {
        stopLiveTimer();
    }
}

// Makes the card usable again: `_busy` is cleared before polling restarts, since ticks do nothing
// while it is set. The error is shown even if the card was closed meanwhile.
void IssueCardController::actionFailed(std::exception_ptr error)
{
    if (isIssueMissingError(error)) {
        handleIssueMissing();
        return;
    }
    AppTooltipNotifier::instance().showErrorFromException(error);
    if (_closed)
        return;
    _busy = false;
    Q_EMIT changed();
    startLiveTimer();
}

// Must be called before the first wait, while the card surely exists; this also ties the messages
// to the sign-in under which the action began.
IssueCardController::AfterReply IssueCardController::afterReply() const
{
    return AfterReply{_issueId, _services.refreshInbox, SessionScope::signInMessages()};
}

// For a card that no longer exists, so there is no `_missingHandled` to consult and the warning is
// always given. Callers set up the message scope first.
void IssueCardController::AfterReply::failed(std::exception_ptr error) const
{
    if (isIssueMissingError(error))
        reportIssueMissing(issueId, refreshInbox, true);
    else
        AppTooltipNotifier::instance().showErrorFromException(error);
}

void IssueCardController::AfterReply::actionFailed(const QPointer<IssueCardController> &card,
                                                   std::exception_ptr error) const
{
    const AppMessageScopeGuard within(said);
    if (card)
        card->actionFailed(error);
    else
        failed(error);
}

void IssueCardController::AfterReply::say(const QString &eventKey) const
{
    const AppMessageScopeGuard within(said);
    AppTooltipNotifier::instance().showEvent(eventKey);
}

// Every action below reads the card only before its first reply and after
// checking `self`; what must happen whatever became of the card (the lists,
// the inbox, the messages) goes through `after`, which holds copies. What
// an action says is said within `after.said`: to its user, whatever became
// of the card, and to nobody once that sign-in has ended.

QCoro::Task<bool> IssueCardController::sendComment(QString text, QList<IssueAttachment> attachments)
{
    // Sending has its own flag and does not set `_busy`, so polling goes on while the comment is
    // under way.
    if (_sending || _busy)
        co_return false;
    const QString body = text.trimmed();
    if (body.isEmpty() && attachments.isEmpty()) {
        AppTooltipNotifier::instance().showErrorFromException(
            ApiException::client(0, ERR_KEY("issues.comment_empty"), QString()));
        co_return false;
    }
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases)
        co_return false;
    QPointer<IssueCardController> self(this);
    const AfterReply after = afterReply();
    _sending = true;
    Q_EMIT changed();
    try {
        UserIssue updated = co_await useCases->addComment(body, attachments, after.issueId);
        // The lists, the inbox and the message come before the check of `self`, because they
        // matter to the rest of the application even when the card has been closed.
        IssuesListSync::instance().notifyChanged();
        co_await refreshInboxWith(after.refreshInbox);
        after.say(EVENT_KEY("issues.commented"));
        // Still true: the comment was sent, only the card is no longer there to show it.
        if (!self || _closed)
            co_return true;
        _issue = updated;
        _pollAfter = issuePollAfter(updated);
        _sending = false;
        // Lets the next poll that brings comments scroll down even if the reader is not near the
        // end.
        _stickToEnd = true;
        Q_EMIT commentSent();
        Q_EMIT changed();
        Q_EMIT scrollToEndRequested(false);
        co_return true;
    } catch (...) {
        const auto error = std::current_exception();
        // Covers the whole handler, so the warning about a missing issue falls under the same
        // sign-in as the plain error.
        const AppMessageScopeGuard within(after.said);
        if (!self) {
            after.failed(error);
            co_return false;
        }
        if (isIssueMissingError(error)) {
            handleIssueMissing();
            co_return false;
        }
        AppTooltipNotifier::instance().showErrorFromException(error);
        if (!_closed) {
            _sending = false;
            Q_EMIT changed();
        }
        co_return false;
    }
}

QCoro::Task<void> IssueCardController::resolve(QString note, QList<IssueAttachment> files)
{
    const QString trimmed = note.trimmed();
    const std::optional<QString> sentNote = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    // The files and the note are captured by value, so the request does not depend on this call's
    // locals. A blank note becomes no note rather than an empty one.
    const auto send = [files, sentNote](IssuesUseCases &cases, QString issueId) {
        return cases.resolve(files, issueId, sentNote);
    };
    auto ended = endIssue(send, EVENT_KEY("issues.resolved"));
    co_await std::move(ended);
}

QCoro::Task<void> IssueCardController::withdraw(QString reason)
{
    const QString trimmed = reason.trimmed();
    const std::optional<QString> sentReason = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    const auto send = [sentReason](IssuesUseCases &cases, QString issueId) {
        return cases.withdraw(issueId, sentReason);
    };
    auto ended = endIssue(send, EVENT_KEY("issues.withdrawn"));
    co_await std::move(ended);
}

// The common course of resolving and withdrawing. On success the card closes itself, so `_busy` is
// not cleared; on failure actionFailed clears it and polling resumes.
QCoro::Task<void> IssueCardController::endIssue(std::function<QCoro::Task<void>(IssuesUseCases &, QString)> send,
                                                QString doneKey)
{
    QPointer<IssueCardController> self(this);
    const AfterReply after = afterReply();
    auto useCases = beginAction();
    if (!useCases)
        co_return;
    try {
        // `send` receives a plain reference; the shared pointer held in this frame keeps the use
        // cases alive until the reply.
        auto call = send(*useCases, after.issueId);
        co_await std::move(call);
        co_await refreshInboxWith(after.refreshInbox);
        after.say(doneKey);
        IssuesListSync::instance().notifyChanged();
        if (self)
            closeItself();
    } catch (...) {
        after.actionFailed(self, std::current_exception());
    }
}

QCoro::Task<void> IssueCardController::unresolve()
{
    QPointer<IssueCardController> self(this);
    const AfterReply after = afterReply();
    auto useCases = beginAction();
    if (!useCases)
        co_return;
    try {
        co_await useCases->unresolve(after.issueId);
        // The issue is open again whether or not the card still shows it.
        IssuesListSync::instance().notifyChanged();
        std::optional<UserIssue> reloaded;
        // Reloads only for a card that can still show the result. If the reload throws, the lists
        // have already been told of the reopening.
        if (self && !_closed)
            reloaded = co_await useCases->getIssue(after.issueId);
        co_await refreshInboxWith(after.refreshInbox);
        after.say(EVENT_KEY("issues.reopened"));
        if (!self || _closed || !reloaded)
            co_return;
        _issue = *reloaded;
        _pollAfter = issuePollAfter(*reloaded);
        // Unlike the other actions that use beginAction, this one keeps the card open on success,
        // so it has to release `_busy` itself before polling restarts.
        _busy = false;
        Q_EMIT changed();
        startLiveTimer();
    } catch (...) {
        after.actionFailed(self, std::current_exception());
    }
}

QCoro::Task<void> IssueCardController::deleteIssue()
{
    QPointer<IssueCardController> self(this);
    const AfterReply after = afterReply();
    auto useCases = beginAction();
    if (!useCases)
        co_return;
    try {
        co_await useCases->deleteIssue(after.issueId);
        // The lists drop the row as soon as the reply is in, before the wait for the inbox.
        IssuesListSync::instance().notifyRemoved(after.issueId);
        co_await refreshInboxWith(after.refreshInbox);
        after.say(EVENT_KEY("issues.deleted"));
        if (self)
            closeItself();
    } catch (...) {
        after.actionFailed(self, std::current_exception());
    }
}

// Does not use beginAction: the timer keeps running and the card stays usable during the request.
QCoro::Task<void> IssueCardController::deleteComment(QString commentId)
{
    auto useCases = _services.useCases ? _services.useCases() : nullptr;
    if (!useCases)
        co_return;
    QPointer<IssueCardController> self(this);
    const AfterReply after = afterReply();
    try {
        co_await useCases->deleteComment(commentId, after.issueId);
        if (self && !_closed && _issue) {
            QList<IssueComment> kept;
            // Filters the issue as it is now, not as it was before the wait, so comments that a
            // poll added meanwhile survive. Removing b from a, b, c leaves a, c without another
            // load.
            for (const auto &c : _issue->comments) {
                if (c.id != commentId)
                    kept.append(c);
            }
            _issue = _issue->copyWith(kept);
            // Recomputed because the removed comment may have been the one the old value came
            // from.
            _pollAfter = issuePollAfter(*_issue);
            Q_EMIT changed();
        }
        co_await refreshInboxWith(after.refreshInbox);
        after.say(EVENT_KEY("issues.comment_deleted"));
    } catch (...) {
        const auto error = std::current_exception();
        const AppMessageScopeGuard within(after.said);
        // Without a card the copies in `after` do the reporting. With one, a missing issue closes
        // it, and any other error leaves its comments untouched.
        if (!self)
            after.failed(error);
        else if (isIssueMissingError(error))
            handleIssueMissing();
        else
            AppTooltipNotifier::instance().showErrorFromException(error);
    }
}

#include "moc_issue_card_controller.cpp"
