/*
 * Asks for the e-mail of a workspace's new owner and passes it to the caller's transfer action.
 * Enter, the save button and the submit scope all lead to submit, which locks the form through
 * _busy and refresh, waits for the action, and then either closes the dialog or unlocks it for
 * another try. refresh derives the state of the buttons and the field from _busy, so it has to
 * follow each change of that flag.
 */
#include "screens/workspaces/workspace_transfer_owner_dialog.h"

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

FormModalTemplateOptions transferOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_transfer_owner_title"));
    options.sizing.width = 400;
    options.sizing.minWidth = 360;
    options.sizing.maxWidth = 420;
    options.sizing.minHeight = 270;
    return options;
}

} // namespace

WorkspaceTransferOwnerDialog::WorkspaceTransferOwnerDialog(QWidget* context, const QString& currentOwnerEmail,
                                                           OnTransfer onTransfer)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), transferOptions()),
      _onTransfer(std::move(onTransfer))
{
    setObjectName(QStringLiteral("WorkspaceTransferOwnerDialog"));
    // Valid because the initializer list passes a FormSubmitScope as the body; the two must change
    // together.
    _scope = static_cast<FormSubmitScope*>(body());
    auto* column = kitBareColumn(_scope->child());
    // An unknown owner is shown as "-" instead of an empty field.
    column->addWidget(workspaceReadOnlyField(TR_KEY("workspace_owner_email"),
                                             currentOwnerEmail.isEmpty() ? QStringLiteral("-") : currentOwnerEmail));
    column->addSpacing(12);
    column->addWidget(workspaceLabel(TR_KEY("workspace_new_owner_email")));
    column->addSpacing(8);
    _email = workspaceFilledEdit(TR_KEY("workspace_new_owner_email"));
    _email->setObjectName(QStringLiteral("newOwnerEmail"));
    column->addWidget(_email);
    column->addSpacing(20);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), {}, FormPrimaryButton::Options{.width = 260});
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    column->addLayout(kitCentred(_save));
    column->addSpacing(12);
    column->addLayout(kitCentred(_cancel));
    connect(_email, &QLineEdit::returnPressed, this, [this] {
        if (!_busy) {
            detachTask(submit());
        }
    });
    // The buttons were made with empty actions and do nothing until this call.
    refresh();
    workspaceRelayoutWhenShown(this);
    QPointer<WorkspaceTransferOwnerDialog> self(this);
    // Runs from the event loop once construction is over; the dialog may be gone by then, hence
    // the check.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_email->setFocus();
        }
    });
}

void WorkspaceTransferOwnerDialog::refresh()
{
    QPointer<WorkspaceTransferOwnerDialog> self(this);
    // Holds a QPointer because the buttons and the scope keep this callback; it checks _busy when
    // it runs, not when it is made.
    auto run = [self] {
        if (self && !self->_busy) {
            detachTask(self->submit());
        }
    };
    _save->setLoading(_busy);
    _save->setAction(_busy ? std::function<void()>() : std::function<void()>(run));
    // Cancel is disabled too, so this button cannot close the dialog during a transfer.
    _cancel->setAction(_busy ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
    _scope->setOnSubmit(_busy ? std::function<void()>() : std::function<void()>(run));
    _email->setReadOnly(_busy);
}

QCoro::Task<void> WorkspaceTransferOwnerDialog::submit()
{
    const QString email = _email->text().trimmed();
    // A blank address, such as one of spaces only, ends here with no message and no change to the
    // form.
    if (email.isEmpty() || _busy) {
        co_return;
    }
    QPointer<WorkspaceTransferOwnerDialog> self(this);
    // Set before the wait, so a second call returns at the check above.
    _busy = true;
    refresh();
    bool ok = false;
    try {
        // A local copy keeps the callable and its captures alive if the dialog is destroyed while
        // the action runs.
        const auto onTransfer = _onTransfer;
        ok = co_await onTransfer(email);
    } catch (...) {
        // The action shows its own failures; the dialog stays open.
    }
    // After the wait no member may be touched until this check has passed.
    if (!self) {
        co_return;
    }
    _busy = false;
    refresh();
    if (ok) {
        // Stored before accept, so code that reacts to the closing can already read the address; a
        // failed transfer leaves it unchanged.
        _transferredTo = email;
        accept();
    }
}

#include "moc_workspace_transfer_owner_dialog.cpp"
