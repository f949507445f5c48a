#pragma once

#include "core/messages/app_message_scope.h"
#include "domain/issues/issue_attachment.h"
#include "domain/issues/user_issue.h"
#include "screens/support/issue_card_services.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The state of one live issue card, without widgets: the issue shown, the
// poll cursor, the live timer (3 s, 8 s after the service asked to slow
// down), the merge of polled comments, the missing issue, and the card's
// actions. The dialog draws it and asks the user; this class talks to the
// service. Nothing it starts throws into the event loop; after close() no
// reply touches its state and no timer runs.
class IssueCardController : public QObject {
    Q_OBJECT
public:
    static constexpr int kLiveIntervalMs = 3000;
    static constexpr int kSlowIntervalMs = 8000;

    IssueCardController(std::optional<bool> adminMode, QString issueId, std::optional<UserIssue> initial,
                        IssueCardServices services, QObject *parent = nullptr);
    ~IssueCardController() override;

    // Loads the issue and starts polling when it is active.
    void open();
    // Loads the issue again after a load that failed.
    void loadAgain();
    // The card goes away: stops the timer; later replies are dropped.
    void close();
    bool isClosed() const { return _closed; }

    const QString &issueId() const { return _issueId; }
    const std::optional<UserIssue> &issue() const { return _issue; }
    const QString &pollAfter() const { return _pollAfter; }
    bool loading() const { return _loading; }
    // The last load failed with no issue to show: the card says so, with a
    // retry (loadAgain), and never reads as empty.
    bool loadFailed() const { return _loadFailed; }
    bool busy() const { return _busy; }
    bool sending() const { return _sending; }
    bool polling() const { return _polling; }
    bool peerOpen() const { return _peerOpen; }
    bool stickToEnd() const { return _stickToEnd; }
    bool timerActive() const;
    int timerInterval() const;

    // Views, asked at every use.
    bool isAdmin() const;
    bool isRoot() const;
    bool isAuthor() const;
    bool reviewerView() const;
    // Controls.
    bool canComment() const;
    bool showResolve() const;
    bool showWithdraw() const;
    bool showReopen() const;
    bool showDeleteIssue() const;
    bool showDeleteComment() const;
    bool canSendComment(const QString &text, int attachments) const;
    // Bubble side and presence: a comment is on the support side when its
    // author kind is "admin".
    bool isOwnSide(bool supportSide) const;
    bool showsPresence(bool supportSide) const;
    // The author line of a comment (translated fallback texts).
    QString commentAuthor(const IssueComment &comment) const;

    // One poll now (the timer's period calls it).
    QCoro::Task<void> tick();
    // The application went to the background or came back.
    void setForeground(bool foreground);

    // Actions; the dialog asked the user first. Each reports failures itself.
    // The card may be closed and deleted while the service answers: the
    // change still reaches the issue lists, the inbox and the messages.
    QCoro::Task<bool> sendComment(QString text, QList<IssueAttachment> attachments);
    QCoro::Task<void> resolve(QString note, QList<IssueAttachment> files);
    QCoro::Task<void> withdraw(QString reason);
    QCoro::Task<void> unresolve();
    QCoro::Task<void> deleteIssue();
    QCoro::Task<void> deleteComment(QString commentId);

Q_SIGNALS:
    void changed();
    // The card should close; true when it closed itself.
    void closeRequested(bool result);
    // Scroll the thread to its end; animated after a poll, instant otherwise.
    void scrollToEndRequested(bool animated);
    // An own comment went out: the dialog empties the composer.
    void commentSent();

public:
    // Whether the thread is within 80 px of its end; the dialog sets it.
    std::function<bool()> nearThreadBottom;

private:
    void startLiveTimer(int intervalMs = kLiveIntervalMs);
    void stopLiveTimer();
    QCoro::Task<void> openCard();
    QCoro::Task<void> refreshClosedCard();
    void handleIssueMissing();
    // The card closes itself (a missing issue, an action that ends it).
    void closeItself();
    // The start of an action that keeps the card busy: the use cases, or
    // none when there are none or another action runs; stops the live timer.
    std::shared_ptr<IssuesUseCases> beginAction();
    // An action that ends the issue (resolve, withdraw), sent by `send`:
    // the inbox is read again, `doneKey` is said, the lists learn of it and
    // the card closes.
    QCoro::Task<void> endIssue(std::function<QCoro::Task<void>(IssuesUseCases &cases, QString issueId)> send,
                               QString doneKey);
    void refreshInboxDetached();
    QCoro::Task<void> refreshInbox();
    // The common failure of an action: missing issue, else shown and the
    // card made live again.
    void actionFailed(std::exception_ptr error);
    // What an action still does once the service answered, whether or not
    // the card is there: copies of the id and of the inbox refresh, never
    // the card itself.
    struct AfterReply {
        QString issueId;
        std::function<QCoro::Task<void>()> refreshInbox;
        // Whom the action's outcome is said to: its sign-in.
        AppMessageScope said;
        // A failure of an action whose card is gone: a missing issue leaves
        // the lists and the inbox; any other failure is shown.
        void failed(std::exception_ptr error) const;
        // A failure of an action, said within `said`: the card's own
        // handling while it stands, else failed().
        void actionFailed(const QPointer<IssueCardController> &card, std::exception_ptr error) const;
        // The event an action ends with, said within `said`.
        void say(const QString &eventKey) const;
    };
    AfterReply afterReply() const;
    bool supportRule() const;

    std::optional<bool> _adminMode;
    QString _issueId;
    IssueCardServices _services;
    std::unique_ptr<IssuePollTimer> _timer;
    std::optional<UserIssue> _issue;
    QString _pollAfter;
    bool _loading = true;
    bool _loadFailed = false;
    bool _busy = false;
    bool _sending = false;
    bool _polling = false;
    bool _peerOpen = false;
    bool _inboxRefreshed = false;
    bool _stickToEnd = false;
    bool _closed = false;
    bool _missingHandled = false;
};
