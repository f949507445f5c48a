/*
 * Builds a dialog around one text field, with an optional button that collects attachments, and
 * wraps it in coroutines for its different uses. Typing and attaching both end in `refresh()`,
 * which sets the ok button from `canSubmit()`. Submitting stores the result and accepts the
 * dialog; the wrapper copies that result out on the accepted signal and returns it once the dialog
 * has finished. A dismissed dialog gives no result.
 */
#include "screens/support/issue_compose_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/detach_task.h"
#include "screens/support/issue_files_dialog.h"
#include "screens/support/support_colors.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"
#include "ui/kit/shift_enter_text_field.h"

#include <QBoxLayout>
#include <QPointer>

namespace {

using SupportColors::kPrimary;

QString attachLabel(int count)
{
    // With 0 files the button invites the user to attach; with 3 it shows the counted text with
    // `count` = 3.
    if (count == 0)
        return kitTranslate(TR_KEY("issue_attach_files"));
    return Translator::translate(TR_KEY("issue_files_count"), {{QStringLiteral("count"), count}});
}

} // namespace

IssueComposeDialog::IssueComposeDialog(QWidget *context, const QString &label, const QString &title,
                                       bool enableAttach, bool requireContent)
    : ReportModalTemplate(context, title, new QWidget, ReportModalSizing{560, 380, 320, 260, false})
    , _enableAttach(enableAttach)
    , _requireContent(requireContent)
{
    setObjectName(QStringLiteral("IssueComposeDialog"));
    QPointer<IssueComposeDialog> self(this);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    column->addWidget(kitCallerText(label));
    // The field's own submit callback and the ok button share `submit()`, so both pass the same
    // check.
    _field = new ShiftEnterTextField([self] {
        if (self)
            self->submit();
    });
    _field->setObjectName(QStringLiteral("composeField"));
    column->addWidget(_field, 1);
    connect(_field, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    auto *actions = new QBoxLayout(QBoxLayout::LeftToRight);
    // Without attachments `_attach` and `_attachLabel` stay null, which is why `refresh()` tests
    // the label before using it.
    if (_enableAttach) {
        _attachLabel = kitCallerLabel(attachLabel(0), kPrimary);
        _attachLabel->setOverflow(MyTextOverflow::ellipsis);
        _attach = new FormOutlinedButton(_attachLabel, [self] {
            if (self)
                detachTask(self->pickFiles());
        });
        _attach->setObjectName(QStringLiteral("attach"));
        actions->addWidget(_attach, 1);
    }
    _ok = new FormPrimaryButton(kitKeyLabel(TR_KEY("ok"), Qt::white), [self] {
        if (self)
            self->submit();
    });
    _ok->setObjectName(QStringLiteral("ok"));
    actions->addWidget(_ok, 1);
    column->addLayout(actions);
    _field->setFocus();
    // Runs last because it needs `_ok`. When content is required, the empty field makes the button
    // start disabled.
    refresh();
}

void IssueComposeDialog::refresh()
{
    _ok->setEnabled(canSubmit());
    if (_attachLabel)
        _attachLabel->setText(attachLabel(int(_attachments.size())));
}

bool IssueComposeDialog::canSubmit() const
{
    if (!_requireContent)
        return true;
    // Spaces and line breaks alone do not count as content, but one attachment is enough without
    // text.
    return !_field->toPlainText().trimmed().isEmpty() || !_attachments.isEmpty();
}

void IssueComposeDialog::setAttachments(QList<IssueAttachment> attachments)
{
    _attachments = std::move(attachments);
    refresh();
}

void IssueComposeDialog::submit()
{
    // Checked again here because the field's callback can arrive while the ok button is disabled.
    if (!canSubmit())
        return;
    // Must be set before `done()`: accepting emits `accepted`, and the handler in
    // `showIssueComposeDialog()` reads the result at that moment. The text is stored untrimmed.
    _result = IssueComposeResult{_field->toPlainText(), _attachments};
    done(QDialog::Accepted);
}

QCoro::Task<void> IssueComposeDialog::pickFiles()
{
    QPointer<IssueComposeDialog> self(this);
    auto picked = co_await showIssueAttachmentsDialog(this, _attachments);
    // The dialog may be destroyed while the file dialog is open, hence the guarded pointer. A
    // cancelled pick leaves the attachments alone, while an accepted empty list clears them.
    if (self && picked)
        self->setAttachments(*picked);
}

QCoro::Task<std::optional<IssueComposeResult>> showIssueComposeDialog(QWidget *context, QString label, QString title,
                                                                      bool enableAttach, bool requireContent)
{
    auto *dialog = new IssueComposeDialog(context, label, title, enableAttach, requireContent);
    // Held outside the dialog so that the coroutine need not touch the dialog after the run ends.
    // It stays empty unless the dialog is accepted.
    auto result = std::make_shared<std::optional<IssueComposeResult>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, result] { *result = dialog->result(); });
    co_await KitDialogRunner::run(dialog);
    co_return *result;
}

QCoro::Task<std::optional<IssueComposeResult>> showIssueResolveNoteDialog(QWidget *context, bool bulk)
{
    const QString label = kitTranslate(TR_KEY("issue_resolve_note"));
    const QString title = kitTranslate(bulk ? TR_KEY("issue_bulk_resolve_title") : TR_KEY("issue_resolve_title"));
    // Content is not required, so a resolution can be confirmed with an empty note.
    auto result = co_await showIssueComposeDialog(context, label, title, true, false);
    co_return result;
}

QCoro::Task<std::optional<QString>> showIssueNoteDialog(QWidget *context, QString label, QString title)
{
    const auto result = co_await showIssueComposeDialog(context, label, title, false, false);
    // None means the dialog was dismissed; an empty string means it was accepted without text.
    if (!result)
        co_return std::nullopt;
    co_return result->text;
}

QCoro::Task<std::optional<IssueComposeResult>> showIssueBulkCommentDialog(QWidget *context)
{
    const QString label = kitTranslate(TR_KEY("issue_comment_hint"));
    const QString title = kitTranslate(TR_KEY("issue_bulk_comment_title"));
    // Here content is required: text or at least one attachment.
    auto result = co_await showIssueComposeDialog(context, label, title, true, true);
    co_return result;
}

#include "moc_issue_compose_dialog.cpp"
