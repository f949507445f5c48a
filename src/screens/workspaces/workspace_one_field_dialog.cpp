/*
 * Runs a dialog with one text field, whose action is supplied by a subclass through runAction().
 * Enter, the submit scope and the confirm button all lead to submit(), which sends the trimmed
 * text, locks the form through _submitting and closes it only if the action answers true.
 * canSubmit() decides when submitting is possible, and refresh() applies that to the widgets after
 * each edit and each change of _submitting. The join dialog closes on success, while the unblock
 * dialog leaves itself open.
 */
#include "screens/workspaces/workspace_one_field_dialog.h"

#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions oneFieldOptions(const QString& titleKey)
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(titleKey);
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 500;
    options.sizing.minHeight = 240;
    return options;
}

// Lets a caller pass an empty text to get the default key, for each of the three unblock texts
// separately.
QString orDefault(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

WorkspaceOneFieldDialog::WorkspaceOneFieldDialog(QWidget* context, const Texts& texts)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), oneFieldOptions(texts.title))
{
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    column->addWidget(workspaceLabel(texts.label));
    column->addSpacing(8);
    _edit = workspaceFilledEdit(texts.label);
    _edit->setObjectName(QStringLiteral("oneFieldEdit"));
    column->addWidget(_edit);
    column->addSpacing(20);
    QPointer<WorkspaceOneFieldDialog> self(this);
    _confirm = new FormPrimaryButton(kitKeyLabel(texts.confirmLabel, Qt::white));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.color = workspaceBlue});
    _row = new WorkspaceButtonRow(_confirm, _cancel);
    column->addWidget(_row);
    connect(_edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(_edit, &QLineEdit::returnPressed, this, [self] {
        // Checked at the key press, so Enter does nothing on a blank field or while the action
        // runs. If the scope reacts to the same key, the second call finds _submitting set.
        if (self && self->canSubmit()) {
            detachTask(self->submit());
        }
    });
    // Needs the scope, the field and both buttons to exist, so it comes after they are built.
    refresh();
    workspaceRelayoutWhenShown(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_edit->setFocus();
        }
    });
}

// Blank text counts as empty: three spaces trim to nothing and the confirm action stays unset.
bool WorkspaceOneFieldDialog::canSubmit() const
{
    return !_submitting && !_edit->text().trimmed().isEmpty();
}

void WorkspaceOneFieldDialog::refresh()
{
    QPointer<WorkspaceOneFieldDialog> self(this);
    auto run = [self] {
        if (self && self->canSubmit()) {
            detachTask(self->submit());
        }
    };
    _confirm->setLoading(_submitting);
    _confirm->setAction(canSubmit() ? std::function<void()>(run) : std::function<void()>());
    _cancel->setAction(_submitting ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    // The scope gets the same condition as the confirm button, so both ways of submitting open and
    // close together.
    _scope->setOnSubmit(canSubmit() ? std::function<void()>(run) : std::function<void()>());
    // Read-only during the action, so the field keeps showing the text that was sent.
    _edit->setReadOnly(_submitting);
}

QCoro::Task<void> WorkspaceOneFieldDialog::submit()
{
    // Taken before the await, so the action works on this value: "  abc " is sent as "abc".
    const QString text = _edit->text().trimmed();
    if (text.isEmpty() || _submitting) {
        co_return;
    }
    QPointer<WorkspaceOneFieldDialog> self(this);
    _submitting = true;
    refresh();
    bool close = false;
    try {
        close = co_await runAction(text);
    } catch (...) {
        // Unlocks the form before passing the exception on; otherwise _submitting would stay set
        // and the dialog could be neither submitted nor cancelled from its buttons.
        if (self) {
            self->_submitting = false;
            self->refresh();
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    _submitting = false;
    refresh();
    // A dialog hidden while the action ran is not accepted afterwards.
    if (close && isVisible()) {
        accept();
    }
}

WorkspaceJoinDialog::WorkspaceJoinDialog(QWidget* context, OnSubmit onSubmit)
    : WorkspaceOneFieldDialog(context, Texts{TR_KEY("workspace_join_title"), TR_KEY("workspace_join_invite_link"),
                                             TR_KEY("workspace_join_btn")}),
      _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("WorkspaceJoinDialog"));
}

QCoro::Task<bool> WorkspaceJoinDialog::runAction(QString text)
{
    // The copy keeps the callback alive if the dialog is destroyed during the await; nothing after
    // it touches a member.
    const auto onSubmit = _onSubmit;
    const bool joined = co_await onSubmit(text);
    co_return joined;
}

WorkspaceUnblockDialog::WorkspaceUnblockDialog(QWidget* context, OnSubmit onSubmit, QString title,
                                               QString buttonLabel, QString reasonLabel)
    : WorkspaceOneFieldDialog(context, Texts{orDefault(title, TR_KEY("workspace_unblock_title")),
                                             orDefault(reasonLabel, TR_KEY("workspace_unblock_reason")),
                                             orDefault(buttonLabel, TR_KEY("workspace_unblock_btn"))}),
      _onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("WorkspaceUnblockDialog"));
}

QCoro::Task<bool> WorkspaceUnblockDialog::runAction(QString text)
{
    const auto onSubmit = _onSubmit;
    co_await onSubmit(text);
    // Answers false even when the callback has finished normally, so submit() unlocks the form but
    // does not close it.
    co_return false;
}

#include "moc_workspace_one_field_dialog.cpp"
