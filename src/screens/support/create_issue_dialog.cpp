/*
 * Builds the create issue form and keeps it in step with its controller. Edits of the summary and
 * the controller's changed() signal both lead to refresh(), which derives visibility, enabled
 * state and labels from the controller alone plus the summary text. Construction ends by starting
 * the archive build, so the form can be filled in while that runs. Sending and picking files are
 * detached coroutines that check that the dialog still exists after their wait.
 */
#include "screens/support/create_issue_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/detach_task.h"
#include "screens/support/create_issue_controller.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/support_colors.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/shift_enter_text_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using SupportColors::kPrimary;

} // namespace

CreateIssueDialog::CreateIssueDialog(QWidget *context, CreateIssueController *controller)
    : ReportModalTemplate(context, kitTranslate(TR_KEY("issue_create_title")), new QWidget,
                          ReportModalSizing{560, 640, 320, 360, true})
    , _controller(controller)
{
    setObjectName(QStringLiteral("CreateIssueDialog"));
    // The dialog takes ownership. Child objects are deleted after the destructor body has run, so
    // the destructor can still call close() on the controller.
    _controller->setParent(this);
    // The button and field callbacks are plain functions without a receiver that Qt could
    // disconnect, so they test this pointer instead.
    QPointer<CreateIssueDialog> self(this);
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *form = new QWidget;
    scroll->setWidget(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);

    column->addWidget(new MyText(TR_KEY("issue_summary"), MyTextType::bodySmall));
    _summary = new QLineEdit;
    _summary->setObjectName(QStringLiteral("summary"));
    _summary->setPlaceholderText(kitTranslate(TR_KEY("issue_summary_hint")));
    connect(_summary, &QLineEdit::textChanged, this, [this] { refresh(); });
    // `_description` is created further down; the lambda reads the member only when Return is
    // pressed, by which time it is set.
    connect(_summary, &QLineEdit::returnPressed, this, [this] { _description->setFocus(); });
    column->addWidget(_summary);

    column->addWidget(new MyText(TR_KEY("issue_description"), MyTextType::bodySmall));
    // This path does not pass through the send button, so its disabled state protects nothing here
    // and canSubmit has to be asked directly.
    _description = new ShiftEnterTextField([self] {
        if (self && self->_controller->canSubmit(self->_summary->text()))
            detachTask(self->submit());
    });
    _description->setObjectName(QStringLiteral("description"));
    _description->setLineRange(4, 8);
    _description->setPlaceholderText(kitTranslate(TR_KEY("issue_description_hint")));
    column->addWidget(_description);

    // The spinner and the warning below share this place in the form: refresh() shows the first
    // during a build and the second only after one that left no usable archive.
    _spinner = new QWidget;
    column->addWidget(_spinner);
    kitBareColumn(_spinner)->addLayout(kitCentred(new KitProgressRing(18)));

    // Building the archive failed or it is over the limit: say so and offer
    // to build it again, since the issue cannot go without it.
    _warning = new QWidget;
    _warning->setObjectName(QStringLiteral("archiveWarning"));
    auto *warnRow = new QHBoxLayout(_warning);
    warnRow->setContentsMargins(0, 0, 0, 0);
    auto *warnText = new MyText(TR_KEY("issue_log_warning"), MyTextType::bodySmall);
    warnText->setColor(kitDestructiveColor);
    warnRow->addWidget(warnText, 1);
    // A retry sets the controller to preparing at once, which hides this row, and the button with
    // it, until the build ends.
    auto *retry = new FormOutlinedButton(kitKeyLabel(TR_KEY("issue_log_retry"), kPrimary), [self] {
        if (self)
            detachTask(self->_controller->prepareArchive());
    });
    retry->setObjectName(QStringLiteral("retryArchive"));
    warnRow->addWidget(retry);
    column->addWidget(_warning);

    auto *hint = new MyText(TR_KEY("issue_email_hint"), MyTextType::bodySmall);
    hint->setMuted(true);
    column->addWidget(hint);

    _consent = new QCheckBox(kitTranslate(TR_KEY("issue_log_consent")));
    _consent->setObjectName(QStringLiteral("consent"));
    // setConsent emits changed(), and the resulting refresh() is what enables or disables the send
    // button.
    connect(_consent, &QCheckBox::toggled, this, [this](bool on) { _controller->setConsent(on); });
    column->addWidget(_consent);
    auto *secrets = new MyText(TR_KEY("issue_log_secrets"), MyTextType::bodySmall);
    secrets->setMuted(true);
    secrets->setContentsMargins(24, 0, 0, 0);
    column->addWidget(secrets);

    auto *buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto *buttonColumn = kitBareColumn(buttons);
    // The label is kept as a member because refresh() swaps its text for the number of attached
    // files.
    _attachLabel = kitCallerLabel(kitTranslate(TR_KEY("issue_attach_files")), kPrimary);
    _attach = new FormOutlinedButton(_attachLabel, [self] {
        if (self)
            detachTask(self->pickFiles());
    });
    _attach->setObjectName(QStringLiteral("attach"));
    buttonColumn->addWidget(_attach);
    buttonColumn->addSpacing(10);
    _send = new FormPrimaryButton(kitKeyLabel(TR_KEY("send"), Qt::white), [self] {
        if (self)
            detachTask(self->submit());
    });
    _send->setObjectName(QStringLiteral("send"));
    buttonColumn->addWidget(_send);
    column->addSpacing(8);
    column->addLayout(kitCentred(buttons));
    column->addStretch(1);

    connect(_controller, &CreateIssueController::changed, this, [this] { refresh(); });
    _summary->setFocus();
    refresh();
    // This comes last because the task runs at once up to its first wait and emits changed() on
    // the way: the connection and the widgets that refresh() uses must exist by then. The
    // controller starts out as preparing, so the refresh() before it already shows the spinner.
    detachTask(_controller->prepareArchive());
}

CreateIssueDialog::~CreateIssueDialog()
{
    // A build or send still waiting for its reply then leaves the controller's state alone when it
    // resumes.
    _controller->close();
}

// Sets the widgets from the current state without remembering what changed, so it can be called at
// any time once the constructor has created them.
void CreateIssueDialog::refresh()
{
    const auto &c = *_controller;
    _spinner->setVisible(c.preparing());
    _warning->setVisible(!c.preparing() && c.archiveBlocked());
    _summary->setEnabled(!c.sending());
    _description->setEnabled(!c.sending());
    _consent->setEnabled(!c.sending());
    _attach->setEnabled(!c.sending());
    const int n = int(c.attachments().size());
    // With no files the button invites to attach some; with 3 it shows the count text filled with
    // 3.
    _attachLabel->setText(n == 0 ? kitTranslate(TR_KEY("issue_attach_files"))
                                 : Translator::translate(TR_KEY("issue_files_count"), {{QStringLiteral("count"), n}}));
    _send->setLoading(c.sending());
    _send->setEnabled(c.canSubmit(_summary->text()));
}

// Both texts are read before the wait, so later edits do not reach this request. When the
// controller returns false, the dialog stays open with its contents, ready for another try.
QCoro::Task<void> CreateIssueDialog::submit()
{
    QPointer<CreateIssueDialog> self(this);
    const bool created = co_await _controller->submit(_summary->text(), _description->toPlainText());
    if (self && created)
        done(QDialog::Accepted);
}

// The picker starts from the current attachments and its result replaces them as a whole, so
// nothing is added twice. Without a result the list stays as it was.
QCoro::Task<void> CreateIssueDialog::pickFiles()
{
    QPointer<CreateIssueDialog> self(this);
    auto picked = co_await showIssueAttachmentsDialog(this, _controller->attachments());
    if (self && picked)
        _controller->setAttachments(*picked);
}

QCoro::Task<void> showCreateIssueDialog(QWidget *context)
{
    // The controller is created without a parent because the dialog's constructor adopts it.
    auto *dialog = new CreateIssueDialog(context, new CreateIssueController);
    co_await KitDialogRunner::run(dialog);
}

#include "moc_create_issue_dialog.cpp"
