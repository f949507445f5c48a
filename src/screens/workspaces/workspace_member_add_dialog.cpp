/*
 * Collects an e-mail address and a set of roles and hands both to the _onAdd callback, which does
 * the actual adding. The submit scope and the save button both lead to doSave(), which checks the
 * address, sets _saving, awaits the callback and accepts the dialog when the answer is true.
 * refresh() turns _saving into the state of the two buttons, so it has to follow each change of
 * that flag. The dialog may be destroyed during the await, hence the QPointer checks.
 */
#include "screens/workspaces/workspace_member_add_dialog.h"

#include "core/acl/acl.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/show_failure.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/shared/workspaces/workspace_member_texts.h"
#include "screens/workspaces/workspace_roles_selector.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_field_error.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions addOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("add"));
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 520;
    options.sizing.minHeight = 460;
    return options;
}

} // namespace

WorkspaceMemberAddDialog::WorkspaceMemberAddDialog(QWidget* context, OnAdd onAdd, WorkspaceRoles roles)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), addOptions()), _onAdd(std::move(onAdd))
{
    setObjectName(QStringLiteral("WorkspaceMemberAddDialog"));
    workspaceRelayoutWhenShown(this);
    // The cast holds because the constructor hands the base a FormSubmitScope as its body.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceMemberAddDialog> self(this);
    scope->setOnSubmit([self] {
        // This handler is set once and stays in place during a save, unlike the button actions, so
        // it checks _saving itself.
        if (self && !self->_saving) {
            detachTask(self->doSave());
        }
    });
    auto* column = kitBareColumn(scope->child());
    auto* emailLabel = MyText::data(QStringLiteral("Email"));
    emailLabel->setFontWeight(600);
    column->addWidget(emailLabel);
    column->addSpacing(8);
    _email = workspaceFilledEdit(QString());
    _email->setPlaceholderText(QStringLiteral("Email"));
    _email->setObjectName(QStringLiteral("memberEmail"));
    column->addWidget(_email);
    _emailError = KitFieldError::clearedOnEdit(_email);
    column->addSpacing(4);
    column->addWidget(_emailError);
    column->addSpacing(8);
    column->addWidget(workspaceLabel(TR_KEY("workspace_member_acl")));
    column->addSpacing(8);
    // No role is ticked at first. The callback writes the new set back into the box, where
    // doSave() reads it; it looks up _roles only when called, after the assignment is done.
    _roles = makeWorkspaceRolesSelector(roles, {}, [self](QSet<int> bits) {
        if (self) {
            self->_roles->setSelectedBits(bits);
        }
    });
    column->addWidget(_roles);
    column->addSpacing(20);
    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), workspaceBlue), {},
                                     FormOutlinedButtonOptions{.width = 260, .color = workspaceBlue});
    buttonColumn->addWidget(_save);
    buttonColumn->addSpacing(12);
    buttonColumn->addWidget(_cancel);
    column->addLayout(kitCentred(buttons));
    refresh();
    // The zero timer sets the focus once control is back in the event loop, after the constructor
    // has ended.
    QTimer::singleShot(0, this, [self] {
        if (self) {
            self->_email->setFocus();
        }
    });
}

void WorkspaceMemberAddDialog::refresh()
{
    QPointer<WorkspaceMemberAddDialog> self(this);
    _save->setLoading(_saving);
    // Both buttons hold an empty action while saving, so neither a second save nor a cancel starts
    // from them.
    _save->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            detachTask(self->doSave());
        }
    }));
    _cancel->setAction(_saving ? std::function<void()>() : std::function<void()>([self] {
        if (self) {
            self->reject();
        }
    }));
}

QCoro::Task<void> WorkspaceMemberAddDialog::doSave()
{
    // Trimmed first, so that spaces around a pasted address reach neither the check nor the
    // callback.
    const QString email = _email->text().trimmed();
    if (!WorkspaceMemberTexts::isValidEmail(email)) {
        _emailError->setError(kitTranslate(TR_KEY("invalid_email")));
        _email->setFocus();
        co_return;
    }
    if (_saving) {
        co_return;
    }
    QPointer<WorkspaceMemberAddDialog> self(this);
    // A failure the callback did not report is said to its user whatever
    // became of the form.
    const AppMessageScope said = SessionScope::signInMessages();
    _saving = true;
    refresh();
    const qint64 acl = Acl::fromBits(_roles->selectedBits().values()).toInt64();
    try {
        // This copy lives in the coroutine frame, whereas the member would go with the dialog if
        // that is destroyed during the await.
        const auto onAdd = _onAdd;
        const bool ok = co_await onAdd(email, acl);
        if (ok && self) {
            accept();
        }
    } catch (...) {
        showFailure(said, AppMessageResolver::unknownErrorKey);
    }
    // Reached after success, refusal and exception alike. After a refusal the form is usable again
    // with its input kept.
    if (self) {
        _saving = false;
        refresh();
    }
}

#include "moc_workspace_member_add_dialog.cpp"
