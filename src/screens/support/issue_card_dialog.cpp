/*
 * Draws one support issue as a modal dialog: a scrolling thread of bubbles above a composer. The
 * controller holds the issue's state, and its changed signal leads to rebuild(), which builds a
 * new thread from that state and then has refreshComposer() adjust the lasting composer widgets.
 * Input flows the other way: a click or key starts a coroutine, which may await a question dialog,
 * checks that the card still exists and then calls the controller. The text and files of an unsent
 * comment live here, not in the controller, and are emptied on commentSent. Leaving the dialog
 * closes the controller first, so late replies find nothing to change.
 */
#include "screens/support/issue_card_dialog.h"

#include "app/issue_labels.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "domain/issues/issue_attachment.h"
#include "screens/shared/documents/document_kind_icon.h"
#include "screens/support/issue_card_controller.h"
#include "screens/support/issue_compose_dialog.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/support_colors.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_field_style.h"
#include "ui/kit/kit_data_tool_tip.h"
#include "ui/kit/kit_glyph_icon.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/pin_scroll_bottom_on_shrink.h"
#include "ui/kit/shift_enter_text_field.h"
#include "ui/markdown/broadcast_markdown_body.h"
#include "ui/markdown/markdown_editor_dialog.h"
#include "core/utils/detach_task.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTextDocument>

#include <cmath>

namespace {

using SupportColors::kGreen;
using SupportColors::kPrimary;

const QColor kNeutral = QColor::fromRgba(0xFF607D8B);

// Builds a style sheet colour from the red, green and blue of `c`; its own alpha is ignored in
// favour of `alpha`, on a scale of 0 to 255. kNeutral with 30 gives "rgba(96,125,139,30)", about
// 12 % opaque.
QString tinted(const QColor &c, int alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

// Keeps a bubble's text exactly as high as its text laid out at the width it
// is shown at, so the thread scrolls as a whole and no bubble scrolls inside.
// The text is measured when the viewport takes its new width, which is the
// width the view lays the text out at, and again when the view renders it
// anew (for a theme). (Measured on the view's own resize, the viewport still
// had its previous width: a bubble made narrower kept the height of its
// wider text and hid its last line.)
class FitToText : public QObject {
public:
    // The body is the parent, so this object is deleted with it and `_body` stays valid for as
    // long as the filter can run. Callers need not keep the pointer.
    explicit FitToText(BroadcastMarkdownBody *body)
        : QObject(body)
        , _body(body)
    {
        // A scroll bar that appeared would take width from the viewport, wrap the text anew and
        // change the very height being computed.
        body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        body->viewport()->installEventFilter(this);
        connect(body, &BroadcastMarkdownBody::rendered, this, [this] { fit(); });
        // The viewport may not have its final width yet; this height is provisional and the first
        // resize corrects it.
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter installed last runs first, so the view may not have laid its text out for
        // this resize yet. fit() therefore sets the text width itself instead of relying on the
        // view.
        if (event->type() == QEvent::Resize)
            fit();
        // The base returns false, so the viewport still receives its resize.
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QTextDocument *text = _body->document();
        text->setTextWidth(_body->viewport()->width());
        // Rounded up so that a fraction of a pixel never cuts the last line: text 40.2 high with a
        // frame of 1 gives 41 + 2 = 43.
        const int height = int(std::ceil(text->size().height())) + 2 * _body->frameWidth();
        // Setting the height resizes the viewport, which calls fit() again. At an unchanged width
        // the second pass computes the same height and stops here, so the two do not chase each
        // other.
        if (_body->height() != height)
            _body->setFixedHeight(height);
    }

    BroadcastMarkdownBody *_body;
};

} // namespace

// The files picked for the comment not yet sent. They are kept apart from the thread, so a rebuild
// leaves them alone, and a send that ends without commentSent leaves them for another try.
struct IssueCardDialog::Attachments {
    QList<IssueAttachment> list;
};

// `initial` is copied into the controller, not moved, because the constructor's last steps still
// test it. The controller is a child of the dialog. The title is made from `issueId` until
// rebuild() has an issue to take the id from.
IssueCardDialog::IssueCardDialog(QWidget *context, std::optional<bool> adminMode, const QString &issueId,
                                 std::optional<UserIssue> initial)
    : ReportModalTemplate(context,
                          Translator::translate(TR_KEY("issue_card_title"),
                                                {{QStringLiteral("number"), issueLogIdFragment(issueId)}}),
                          new QWidget, ReportModalSizing{640, 720, 320, 360, true})
    , _controller(new IssueCardController(adminMode, issueId, initial, IssueCardServices::current()(), this))
    , _attachments(std::make_unique<Attachments>())
{
    setObjectName(QStringLiteral("IssueCardDialog"));
    // For callbacks stored as plain functions in other objects: unlike a connection with a
    // receiver, nothing disconnects them when the card goes, so they check this pointer.
    QPointer<IssueCardDialog> self(this);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(12);
    // The thread keeps the line at its bottom edge in place when it gets
    // shorter or taller (the window resized, the composer grown or shown).
    _scroll = new PinScrollBottomOnShrink;
    _scroll->setObjectName(QStringLiteral("issueThread"));
    column->addWidget(_scroll, 1);

    _composer = new QWidget;
    _composer->setObjectName(QStringLiteral("composer"));
    auto *row = new QHBoxLayout(_composer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _field = new ShiftEnterTextField([self] {
        if (self)
            detachTask(self->sendComment());
    });
    _field->setObjectName(QStringLiteral("composerField"));
    _field->setPlaceholderText(kitTranslate(TR_KEY("issue_comment_hint")));
    row->addWidget(_field, 1);
    // Bottom alignment keeps the buttons beside the last line while the field grows. The lambda
    // captures locals by reference and must not be kept beyond the constructor.
    auto tool = [&](const QString &name, const QIcon &icon) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setIcon(icon);
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 20));
        row->addWidget(b, 0, Qt::AlignBottom);
        return b;
    };
    _markdown = tool(QStringLiteral("markdown"), documentKindIcon(DocumentPreviewKind::markdown));
    _markdown->setToolTip(kitTranslate(TR_KEY("issue_comment_markdown")));
    // A slot cannot await, so the coroutine is handed to detachTask and the click returns at once.
    connect(_markdown, &QToolButton::clicked, this, [this] { detachTask(editInMarkdownEditor()); });
    _attach = tool(QStringLiteral("attach"), documentActionIcon(DocumentAction::add));
    _attach->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(_attach, &QToolButton::clicked, this, [this] { detachTask(pickCommentFiles()); });
    _send = tool(QStringLiteral("send"), kitGlyphIcon(KitGlyphs::send, KitPalette::current().primary));
    _send->setToolTip(kitTranslate(TR_KEY("issue_comment_send")));
    connect(_send, &QToolButton::clicked, this, [this] { detachTask(sendComment()); });
    // One line high, growing with the text up to four lines.
    _field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The layout of a plain text edit reports its document height in lines, not pixels, hence the
    // multiplication. With a line spacing of 16, a margin of 4 and a frame of 1, one line gives 16
    // + 10 = 26 px and four give 74; a sixth line keeps 74 and scrolls.
    auto fitField = [this] {
        const int lines = std::clamp(int(_field->document()->size().height()), 1, 4);
        const int chrome = int(2 * _field->document()->documentMargin()) + 2 * _field->frameWidth();
        _field->setFixedHeight(lines * _field->fontMetrics().lineSpacing() + chrome);
        _field->setVerticalScrollBarPolicy(lines < 4 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    };
    // The text decides both the field's height and whether it may be sent, so both are brought up
    // to date. The lambda is copied into the slot because the local one ends with the constructor.
    connect(_field, &QPlainTextEdit::textChanged, this, [this, fitField] {
        fitField();
        refreshComposer();
    });
    fitField();
    column->addWidget(_composer);

    // With the card gone the answer is the one nearThreadBottom() gives for a thread that cannot
    // scroll.
    _controller->nearThreadBottom = [self] { return self ? self->nearThreadBottom() : true; };
    connect(_controller, &IssueCardController::changed, this, [this] { rebuild(); });
    connect(_controller, &IssueCardController::scrollToEndRequested, this,
            [this](bool animated) { scrollToEnd(animated); });
    connect(_controller, &IssueCardController::commentSent, this, [this] {
        _field->clear();
        _attachments->list.clear();
        // clear() may already have refreshed the composer through textChanged, but at that point
        // the files were still listed. This call brings the count and the send button in line with
        // the emptied list.
        refreshComposer();
        _field->setFocus();
    });
    connect(_controller, &IssueCardController::closeRequested, this, [this](bool) {
        // Set before done(), because that emits finished, and showIssueCardDialog() reads the flag
        // in its handler for that signal.
        _closedItself = true;
        done(QDialog::Accepted);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Inactive, hidden and suspended all count as background; on a desktop, switching to
        // another application's window is enough.
        _controller->setForeground(state == Qt::ApplicationActive);
    });
    // Drawn before open(), so an issue passed in is on show while the load starts. The signals are
    // connected by now, so no change made by open() is missed.
    rebuild();
    if (initial)
        scrollToEnd(false);
    _controller->open();
}

IssueCardDialog::~IssueCardDialog()
{
    // Child objects are deleted by the base destructor, after this class's members are gone, so
    // the controller is closed while the dialog is still whole. After done() this is a second
    // close.
    _controller->close();
}

void IssueCardDialog::done(int result)
{
    // A closed card polls no more and drops every late reply.
    _controller->close();
    ReportModalTemplate::done(result);
}

QScrollArea *IssueCardDialog::thread() const
{
    return _scroll;
}

const QList<IssueAttachment> &IssueCardDialog::attachments() const
{
    return _attachments->list;
}

bool IssueCardDialog::nearThreadBottom() const
{
    const QScrollBar *bar = _scroll->verticalScrollBar();
    if (!bar || bar->maximum() == 0)
        return true;
    // The maximum is the bar's value at the very end, so the difference is the number of pixels
    // still below the view. With a maximum of 500, a value of 430 leaves 70 and counts as near;
    // 410 leaves 90 and does not.
    return bar->maximum() - bar->value() <= 80;
}

void IssueCardDialog::scrollToEnd(bool animated)
{
    QPointer<IssueCardDialog> self(this);
    auto jump = [self, animated] {
        if (!self)
            return;
        // The maximum is read when the timer fires, not when the scroll is asked for, so bubbles
        // laid out in between are counted.
        QScrollBar *bar = self->_scroll->verticalScrollBar();
        if (!animated) {
            bar->setValue(bar->maximum());
            return;
        }
        // The second run comes about 32 ms after the first, within its 220 ms. It starts from
        // where the bar then stands and aims at the maximum of that moment. As a child of the bar,
        // an animation also goes if the bar is deleted first.
        auto *anim = new QPropertyAnimation(bar, "value", bar);
        anim->setDuration(220);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        anim->setStartValue(bar->value());
        anim->setEndValue(bar->maximum());
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    };
    // Once after the layout settles and once more after the next frame,
    // when late-sized bubbles have grown the thread.
    QTimer::singleShot(0, this, jump);
    QTimer::singleShot(32, this, jump);
}

// Must run after any change of the text, the files or the controller's state, since the buttons
// follow all three. It never writes the field's text, so a draft survives the polls.
void IssueCardDialog::refreshComposer()
{
    const auto &c = *_controller;
    _composer->setVisible(c.canComment());
    // An action that keeps the card busy locks the field too; while a comment is being sent just
    // the buttons beside it lock.
    _field->setEnabled(!c.busy());
    const int n = int(_attachments->list.size());
    _attach->setText(n > 0 ? QString::number(n) : QString());
    _attach->setToolTip(n == 0 ? kitTranslate(TR_KEY("issue_attach_files"))
                               : Translator::translate(TR_KEY("issue_files_count"), {{QStringLiteral("count"), n}}));
    _attach->setEnabled(!c.busy() && !c.sending());
    _markdown->setEnabled(!c.busy() && !c.sending());
    _send->setEnabled(c.canSendComment(_field->toPlainText(), n));
}

void IssueCardDialog::openFiles(const QList<IssueFile> &files)
{
    if (files.isEmpty() || !_controller->issue())
        return;
    detachTask(showIssueRemoteFilesDialog(this, files, _controller->issueId()));
}

// Builds one entry of the thread and returns it without a parent; the caller's layout takes it.
// `supportSide` says who wrote it, and the controller turns that into the viewer's own or the
// other side. `fullWidth` entries (description, resolution) belong to neither side and stay
// neutral. An empty `deleteCommentId` means the entry can have no delete button.
QWidget *IssueCardDialog::buildBubble(const QString &author, const QString &body,
                                      const std::optional<QDateTime> &date, bool supportSide, bool fullWidth,
                                      const QList<IssueFile> &files, const QString &deleteCommentId)
{
    const bool own = _controller->isOwnSide(supportSide);
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("bubble"));
    box->setProperty("ownSide", own);
    box->setProperty("supportSide", supportSide);
    const QColor tint = (own && !fullWidth) ? kPrimary : kNeutral;
    // The rule names the object because labels are frames as well: a plain QFrame rule would paint
    // the background behind the texts inside too.
    box->setStyleSheet(QStringLiteral("QFrame#bubble { background: %1; border-radius: 12px; }").arg(tinted(tint, 30)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto *dot = new QLabel;
    dot->setObjectName(QStringLiteral("presence"));
    // The dot keeps its 8 px when nobody is present, so texts line up from bubble to bubble. The
    // radius of 4 below, half the side, makes it round.
    dot->setFixedSize(8, 8);
    const bool present = _controller->showsPresence(supportSide);
    dot->setProperty("present", present);
    if (present)
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(kGreen.name()));
    row->addWidget(dot, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *line = MyText::data(author + QStringLiteral(" · ") + formatIssueDate(date), MyTextType::bodySmall);
    line->setMuted(true);
    line->setMaxLines(1);
    line->setOverflow(MyTextOverflow::ellipsis);
    texts->addWidget(line);
    if (!body.isEmpty()) {
        auto *text = new BroadcastMarkdownBody(body);
        text->setObjectName(QStringLiteral("bubbleBody"));
        text->setFrameShape(QFrame::NoFrame);
        // In a bubble the text keeps to the author's line: its focus frame
        // runs close around it.
        KitFieldStyle::Look look;
        look.radius = 4;
        look.paddingX = 0;
        KitFieldStyle::apply(text, QStringLiteral("QTextBrowser"), look);
        // Comes after the frame and style are set, because the fitted height includes the frame
        // width. The object belongs to `text`.
        new FitToText(text);
        texts->addWidget(text);
    }
    row->addLayout(texts, 1);
    const bool canDelete = !deleteCommentId.isEmpty() && _controller->showDeleteComment();
    if (!files.isEmpty() || canDelete) {
        auto *side = new QVBoxLayout;
        side->setSpacing(2);
        if (!files.isEmpty()) {
            auto *clip = new QToolButton;
            clip->setObjectName(QStringLiteral("bubbleFiles"));
            clip->setIcon(documentKindIcon(std::nullopt));
            clip->setText(QString::number(files.size()));
            clip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            clip->setAutoRaise(true);
            clip->setToolTip(kitTranslate(TR_KEY("issue_files_title")));
            // The list is copied into the slot: the click comes after this call has returned, when
            // the issue behind the reference may have been replaced by a poll.
            connect(clip, &QToolButton::clicked, this, [this, files] { openFiles(files); });
            side->addWidget(clip, 0, Qt::AlignRight);
        }
        if (canDelete) {
            auto *del = new QToolButton;
            del->setObjectName(QStringLiteral("deleteComment"));
            del->setIcon(documentActionIcon(DocumentAction::remove));
            del->setAutoRaise(true);
            del->setToolTip(kitTranslate(TR_KEY("issue_comment_delete")));
            connect(del, &QToolButton::clicked, this,
                    [this, deleteCommentId] { detachTask(askDeleteComment(deleteCommentId)); });
            side->addWidget(del, 0, Qt::AlignRight);
        }
        side->addStretch(1);
        row->addLayout(side);
    }
    if (fullWidth)
        return box;
    // A side bubble takes at most 76 % of the thread's width.
    auto *holder = new QWidget;
    // The stretches add up to 100, so in a thread 600 px wide the box gets about 456 and the empty
    // part 144. The empty part comes first for own bubbles, which pushes them to the far side.
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    if (own)
        h->addStretch(24);
    h->addWidget(box, 76);
    if (!own)
        h->addStretch(24);
    return holder;
}

// Enabled and progress states are set once, at building; they follow the controller because each
// rebuild() makes the row anew.
QWidget *IssueCardDialog::buildHeaderActions()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto &c = *_controller;
    QPointer<IssueCardDialog> self(this);
    // `progress` says whether the button shows a ring while the card is busy; withdraw passes
    // false and is merely disabled. `run` uses the dialog, so `self` is checked before it.
    auto button = [&](const QString &name, const QString &key, const QColor &color, std::function<void()> run,
                      bool progress) {
        auto *b = new FormOutlinedButton(kitKeyLabel(key, color), [self, run] {
            if (self)
                run();
        });
        b->setObjectName(name);
        b->setEnabled(!c.busy() && !c.sending());
        b->setLoading(progress && c.busy());
        row->addWidget(b);
    };
    if (c.showDeleteIssue()) {
        auto *del = new QToolButton;
        del->setObjectName(QStringLiteral("deleteIssue"));
        del->setIcon(documentActionIcon(DocumentAction::remove));
        del->setToolTip(kitTranslate(TR_KEY("issue_delete_tooltip")));
        del->setEnabled(!c.busy() && !c.sending());
        connect(del, &QToolButton::clicked, this, [this] { detachTask(askDelete()); });
        row->addWidget(del);
    }
    if (c.showReopen())
        button(QStringLiteral("reopen"), TR_KEY("issue_reopen"), kPrimary, [this] { detachTask(askReopen()); }, true);
    // One of the two at most is shown: a viewer who may both resolve and withdraw gets resolve.
    if (c.showResolve())
        button(QStringLiteral("resolve"), TR_KEY("issue_resolve"), kGreen, [this] { detachTask(askResolve()); }, true);
    else if (c.showWithdraw())
        button(QStringLiteral("withdraw"), TR_KEY("issue_withdraw"), kPrimary, [this] { detachTask(askWithdraw()); },
               false);
    return holder;
}

// Builds the thread from scratch and swaps it in at the end, so widgets inside the thread must not
// be remembered across a call. The composer lies outside it and keeps its text and focus.
void IssueCardDialog::rebuild()
{
    const auto &c = *_controller;
    if (c.issue()) {
        titleText()->setText(Translator::translate(TR_KEY("issue_card_title"),
                                                   {{QStringLiteral("number"), issueLogIdFragment(c.issue()->id)}}));
    }
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("threadInner"));
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);
    if (!c.issue()) {
        column->addStretch(1);
        // Loading is tested before failure, so a retry shows the ring again. The last branch,
        // neither loading nor failed, means there is no issue to show.
        if (c.loading()) {
            column->addLayout(kitCentred(new KitProgressRing));
        } else if (c.loadFailed()) {
            // A request that could not be read is no missing one.
            QPointer<IssueCardController> controller(_controller);
            auto *failed = new KitLoadFailed(TR_KEY("issue_card_failed"), [controller] {
                if (controller)
                    controller->loadAgain();
            });
            failed->setObjectName(QStringLiteral("issueCardFailed"));
            column->addWidget(failed);
        } else {
            auto *none = new MyText(TR_KEY("no_data"));
            none->setObjectName(QStringLiteral("noData"));
            none->setMuted(true);
            none->setTextAlign(Qt::AlignCenter);
            column->addWidget(none);
        }
        column->addStretch(1);
    } else {
        // A reference into the controller: nothing below may await or start something that
        // replaces the issue.
        const UserIssue &issue = *c.issue();
        auto *head = new QHBoxLayout;
        auto *summary = MyText::data(issue.summary);
        summary->setObjectName(QStringLiteral("summary"));
        summary->setFontWeight(700);
        summary->setMaxLines(1);
        summary->setOverflow(MyTextOverflow::ellipsis);
        summary->setToolTip(kitDataToolTip(issue.summary));
        head->addWidget(summary, 1);
        if (c.isRoot() || c.showWithdraw() || c.showResolve() || c.showReopen())
            head->addWidget(buildHeaderActions());
        column->addLayout(head);
        auto *status = MyText::data(issueStatusLabel(issue.status) + QStringLiteral(" · ")
                                        + formatIssueDate(issue.createdAt),
                                    MyTextType::bodySmall);
        status->setObjectName(QStringLiteral("statusLine"));
        status->setMuted(true);
        column->addWidget(status);
        const QString opener = issue.reporterEmail.isEmpty() ? kitTranslate(TR_KEY("issue_comment_author_user"))
                                                             : issue.reporterEmail;
        // The description is a full-width entry on the user's side. The empty id keeps the delete
        // button off, as for the resolution below.
        column->addWidget(
            buildBubble(opener, issue.description, issue.createdAt, false, true, issue.openingFiles(), QString()));
        if (!issue.comments.isEmpty()) {
            auto *heading = new MyText(TR_KEY("issue_comments_title"), MyTextType::titleSmall);
            column->addWidget(heading);
            for (const auto &comment : issue.comments) {
                column->addWidget(buildBubble(c.commentAuthor(comment), comment.body, comment.createdAt,
                                              comment.authorKind == QLatin1String("admin"), false, comment.files,
                                              comment.id));
            }
        }
        if (issue.hasResolution()) {
            column->addWidget(buildBubble(kitTranslate(TR_KEY("issue_resolution")), issue.resolutionNote,
                                          issue.resolvedAt, true, true, issue.resolutionFiles(), QString()));
        }
        column->addStretch(1);
        auto *anchor = new QWidget;
        anchor->setObjectName(QStringLiteral("threadEnd"));
        anchor->setFixedHeight(1);
        column->addWidget(anchor);
    }
    // At the end, the thread stays at its end while the new bubbles take
    // their heights; elsewhere it keeps its place.
    _scroll->replaceWidget(inner);
    _threadInner = inner;
    refreshComposer();
}

QCoro::Task<void> IssueCardDialog::sendComment()
{
    // Enter in the field arrives here even when the send button is disabled, so the rule is asked
    // again. While a send or an action runs nothing happens, and a second Enter does not send
    // twice.
    if (!_controller->canSendComment(_field->toPlainText(), int(_attachments->list.size()))) {
        // An empty comment still gets its message from the controller.
        if (!_controller->sending() && !_controller->busy())
            co_await _controller->sendComment(_field->toPlainText(), _attachments->list);
        co_return;
    }
    // The controller takes text and files by value, so typing on during the reply does not alter
    // what is sent. The card may be gone afterwards, so no member is used after the await;
    // commentSent does the emptying.
    co_await _controller->sendComment(_field->toPlainText(), _attachments->list);
}

QCoro::Task<void> IssueCardDialog::pickCommentFiles()
{
    QPointer<IssueCardDialog> self(this);
    const QString title = kitTranslate(TR_KEY("issue_comment_attachments"));
    auto picked = co_await showIssueAttachmentsDialog(this, _attachments->list, title);
    if (!self || !picked)
        co_return;
    // The dialog started from the present list, so its answer replaces that list and is not added
    // to it. An empty answer removes all files, while no answer at all leaves them.
    _attachments->list = *picked;
    refreshComposer();
}

QCoro::Task<void> IssueCardDialog::editInMarkdownEditor()
{
    QPointer<IssueCardDialog> self(this);
    const QString title = kitTranslate(TR_KEY("issue_comment_markdown"));
    const QString current = _field->toPlainText();
    auto text = co_await showMarkdownEditorDialog(this, MarkdownEditorMode::split, current, false, title);
    if (!self || !text)
        co_return;
    // This sets off textChanged, which fits the field and refreshes the composer, so no further
    // call is needed here.
    _field->setPlainText(*text);
    _field->setFocus();
}

QCoro::Task<void> IssueCardDialog::askResolve()
{
    QPointer<IssueCardDialog> self(this);
    auto result = co_await showIssueResolveNoteDialog(this, false);
    // The card can close while the question is open, for example when a poll finds the issue
    // missing, so `self` is checked before any member is used. The other questions below follow
    // the same order.
    if (!self || !result)
        co_return;
    co_await _controller->resolve(result->text, result->attachments);
}

QCoro::Task<void> IssueCardDialog::askWithdraw()
{
    QPointer<IssueCardDialog> self(this);
    const QString label = kitTranslate(TR_KEY("issue_withdraw_reason"));
    const QString title = kitTranslate(TR_KEY("issue_withdraw_title"));
    auto reason = co_await showIssueNoteDialog(this, label, title);
    // Tests whether an answer was given, not whether it has text: an empty reason passes on to the
    // controller.
    if (!self || !reason)
        co_return;
    co_await _controller->withdraw(*reason);
}

QCoro::Task<void> IssueCardDialog::askReopen()
{
    QPointer<IssueCardDialog> self(this);
    const QString message = TR_KEY("issue_reopen_warning");
    const QString title = TR_KEY("issue_reopen_title");
    const QString confirm = TR_KEY("issue_reopen");
    // Message comes before title here, but title before message in showDeleteConfirmDialog. All
    // are strings, so the compiler does not notice a swap. Both dialogs are given text keys, while
    // the note dialog above is given translated text.
    const bool ok = co_await showActionConfirmDialog(this, message, title, confirm);
    if (!self || !ok)
        co_return;
    co_await _controller->unresolve();
}

QCoro::Task<void> IssueCardDialog::askDelete()
{
    QPointer<IssueCardDialog> self(this);
    const QString title = TR_KEY("issue_delete_title");
    const QString message = TR_KEY("issue_delete_warning");
    const bool ok = co_await showDeleteConfirmDialog(this, title, message);
    if (!self || !ok)
        co_return;
    co_await _controller->deleteIssue();
}

// The id is taken by value: a poll may rebuild the thread during the question and delete the
// button whose slot held it.
QCoro::Task<void> IssueCardDialog::askDeleteComment(QString commentId)
{
    QPointer<IssueCardDialog> self(this);
    const QString title = TR_KEY("issue_comment_delete_title");
    const QString message = TR_KEY("issue_comment_delete_warning");
    const bool ok = co_await showDeleteConfirmDialog(this, title, message);
    if (!self || !ok)
        co_return;
    co_await _controller->deleteComment(commentId);
}

// Shows the card and waits for its end. The result is true when the card closed itself, after an
// action or for a missing issue, and empty when the user closed it; false is never returned.
QCoro::Task<std::optional<bool>> showIssueCardDialog(QWidget *context, std::optional<bool> adminMode, QString issueId,
                                                     std::optional<UserIssue> initial)
{
    auto *dialog = new IssueCardDialog(context, adminMode, issueId, std::move(initial));
    // Shared with the finished handler, which copies the flag while the dialog surely exists.
    // After the await the dialog is not touched again, since it may be deleted by then.
    auto closedItself = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, closedItself] { *closedItself = dialog->closedItself(); });
    co_await KitDialogRunner::run(dialog);
    if (*closedItself)
        co_return true;
    co_return std::nullopt;
}

#include "moc_issue_card_dialog.cpp"
