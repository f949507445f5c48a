#pragma once

#include "domain/issues/user_issue.h"
#include "ui/kit/report_modal_template.h"

#include <QCoroTask>

#include <optional>

class IssueCardController;
class PinScrollBottomOnShrink;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ShiftEnterTextField;
struct IssueAttachment;

// The live issue card: the conversation of one support issue (the opening
// message, the comments in markdown, the resolution), kept current by
// polling while it is open, with the composer and the issue's actions.
class IssueCardDialog : public ReportModalTemplate {
    Q_OBJECT
public:
    IssueCardDialog(QWidget *context, std::optional<bool> adminMode, const QString &issueId,
                    std::optional<UserIssue> initial);
    ~IssueCardDialog() override;

    IssueCardController *controller() const { return _controller; }
    ShiftEnterTextField *composerField() const { return _field; }
    QScrollArea *thread() const;
    QWidget *composer() const { return _composer; }
    QToolButton *sendButton() const { return _send; }
    const QList<IssueAttachment> &attachments() const;
    // True when the card closed itself (resolved, withdrawn, deleted, gone).
    bool closedItself() const { return _closedItself; }

    QCoro::Task<void> sendComment();
    QCoro::Task<void> pickCommentFiles();
    QCoro::Task<void> editInMarkdownEditor();
    QCoro::Task<void> askResolve();
    QCoro::Task<void> askWithdraw();
    QCoro::Task<void> askReopen();
    QCoro::Task<void> askDelete();
    QCoro::Task<void> askDeleteComment(QString commentId);

protected:
    void done(int result) override;

private:
    void rebuild();
    void refreshComposer();
    QWidget *buildBubble(const QString &author, const QString &body, const std::optional<QDateTime> &date,
                         bool supportSide, bool fullWidth, const QList<IssueFile> &files,
                         const QString &deleteCommentId);
    QWidget *buildHeaderActions();
    void scrollToEnd(bool animated);
    bool nearThreadBottom() const;
    void openFiles(const QList<IssueFile> &files);

    IssueCardController *_controller;
    PinScrollBottomOnShrink *_scroll = nullptr;
    QWidget *_threadInner = nullptr;
    QWidget *_composer = nullptr;
    ShiftEnterTextField *_field = nullptr;
    QToolButton *_attach = nullptr;
    QToolButton *_markdown = nullptr;
    QToolButton *_send = nullptr;
    struct Attachments;
    std::unique_ptr<Attachments> _attachments;
    bool _closedItself = false;
};

// Opens the card over `context`; true when it closed itself, none when the
// user closed it.
QCoro::Task<std::optional<bool>> showIssueCardDialog(QWidget *context, std::optional<bool> adminMode, QString issueId,
                                                     std::optional<UserIssue> initial = std::nullopt);
