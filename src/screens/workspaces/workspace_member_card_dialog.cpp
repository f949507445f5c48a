/*
 * Shows one member and lets the user change the roles or remove the member, each through a
 * callback that does the work. doSave() and doRemove() share the _busy flag: it is set before the
 * callback is awaited and cleared after, and refresh() follows each change to update the three
 * buttons. An answer of true accepts the dialog, which tells the opener that something changed;
 * any other outcome leaves the card open. Both coroutines hold a QPointer, since the dialog may be
 * gone when an await returns.
 */
#include "screens/workspaces/workspace_member_card_dialog.h"

#include "core/acl/acl.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/show_failure.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/utils/detach_task.h"
#include "screens/shared/workspaces/workspace_dialog_parts.h"
#include "screens/workspaces/workspace_roles_selector.h"
#include "ui/kit/confirm_dialogs.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions memberCardOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("workspace_member_edit_acl"));
    options.sizing.width = 420;
    options.sizing.minWidth = 320;
    options.sizing.maxWidth = 520;
    options.sizing.minHeight = 460;
    return options;
}

// Unpacks the stored integer into the set of role bits that the selector takes; the list from Acl
// is turned into a set because the selector works with sets.
QSet<int> bitsOf(qint64 acl)
{
    const QList<int> bits = Acl::fromInt64(acl).bits();
    return QSet<int>(bits.begin(), bits.end());
}

} // namespace

WorkspaceMemberCardDialog::WorkspaceMemberCardDialog(QWidget* context, WorkspaceMember member, OnRemove onRemove,
                                                     OnUpdateAcl onUpdateAcl, WorkspaceRoles roles)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), memberCardOptions()), _member(std::move(member)),
      _onRemove(std::move(onRemove)), _onUpdateAcl(std::move(onUpdateAcl))
{
    setObjectName(QStringLiteral("WorkspaceMemberCardDialog"));
    workspaceRelayoutWhenShown(this);
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<WorkspaceMemberCardDialog> self(this);
    scope->setOnSubmit([self] {
        // The scope keeps this handler while a request runs, so the flag is checked here and not
        // only in the buttons.
        if (self && !self->_busy) {
            detachTask(self->doSave());
        }
    });
    auto* column = kitBareColumn(scope->child());
    column->setSpacing(12);
    auto* emailField = workspaceReadOnlyField(QString(), _member.email);
    // The field was built with an empty label key. Its label is switched to plain text here, so
    // the word is shown as it stands and not looked up as a key.
    if (auto* label = emailField->findChild<MyText*>()) {
        label->setTranslates(false);
        label->setText(QStringLiteral("Email"));
    }
    column->addWidget(emailField);
    // A member without a name gets no name field at all, rather than an empty one.
    if (!_member.name.isEmpty()) {
        column->addWidget(workspaceReadOnlyField(TR_KEY("name"), _member.name));
    }
    auto* rolesBox = new QWidget;
    auto* rolesColumn = kitBareColumn(rolesBox);
    rolesColumn->setSpacing(8);
    rolesColumn->addWidget(workspaceLabel(TR_KEY("workspace_member_acl")));
    // Starts from the roles the member holds now, so saving without a change sends the same bits
    // that bitsOf() found.
    _roles = makeWorkspaceRolesSelector(roles, bitsOf(_member.acl), [self](QSet<int> bits) {
        if (self) {
            self->_roles->setSelectedBits(bits);
        }
    });
    rolesColumn->addWidget(_roles);
    column->addWidget(rolesBox);
    column->addSpacing(8);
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
    _remove = new FormTextActionButton(kitKeyLabel(TR_KEY("workspace_member_remove"), kitDestructiveColor));
    _remove->setObjectName(QStringLiteral("removeMember"));
    auto* removeRow = new QHBoxLayout;
    removeRow->addStretch();
    removeRow->addWidget(_remove);
    column->addLayout(removeRow);
    refresh();
}

void WorkspaceMemberCardDialog::refresh()
{
    QPointer<WorkspaceMemberCardDialog> self(this);
    // Tests _busy now, not at the click: the action is either the function or empty from here
    // until the next refresh(). Changing _busy without calling refresh() would leave the buttons
    // in their old state.
    auto when = [this](std::function<void()> f) { return _busy ? std::function<void()>() : f; };
    _save->setLoading(_busy);
    _save->setAction(when([self] {
        if (self) {
            detachTask(self->doSave());
        }
    }));
    _cancel->setAction(when([self] {
        if (self) {
            self->reject();
        }
    }));
    _remove->setLoading(_busy);
    _remove->setAction(when([self] {
        if (self) {
            detachTask(self->doRemove());
        }
    }));
}

QCoro::Task<void> WorkspaceMemberCardDialog::doSave()
{
    if (_busy) {
        co_return;
    }
    QPointer<WorkspaceMemberCardDialog> self(this);
    // A failure the callback did not report is said to its user whatever
    // became of the card.
    const AppMessageScope said = SessionScope::signInMessages();
    // Set before the first await, so that a second call made meanwhile ends at the check above.
    _busy = true;
    refresh();
    const qint64 acl = Acl::fromBits(_roles->selectedBits().values()).toInt64();
    try {
        // Copied out of the member because the dialog, and the callback it holds, may be destroyed
        // before the await ends.
        const auto onUpdateAcl = _onUpdateAcl;
        const bool ok = co_await onUpdateAcl(_member.userId, acl);
        if (ok && self) {
            accept();
        }
    } catch (...) {
        showFailure(said, AppMessageResolver::unknownErrorKey);
    }
    if (self) {
        _busy = false;
        refresh();
    }
}

// Asks first and marks the card busy only after a yes, so a declined confirmation leaves the card
// as it was.
QCoro::Task<void> WorkspaceMemberCardDialog::doRemove()
{
    if (_busy) {
        co_return;
    }
    QPointer<WorkspaceMemberCardDialog> self(this);
    const bool confirmed = co_await showActionConfirmDialog(this, TR_KEY("workspace_member_remove_confirm"),
                                                            TR_KEY("workspace_member_remove"));
    // The card may have gone while the question was open, so self is tested before any member is
    // touched.
    if (!confirmed || !self) {
        co_return;
    }
    _busy = true;
    refresh();
    // Stays false when the callback throws, which then ends like a refusal: the card is released
    // and remains open.
    bool ok = false;
    try {
        const auto onRemove = _onRemove;
        ok = co_await onRemove(_member.userId);
    } catch (...) {
        // The callback has reported it.
    }
    if (!self) {
        co_return;
    }
    // Released before accept(), so the buttons are back in their normal state whether or not the
    // card closes.
    _busy = false;
    refresh();
    if (ok) {
        accept();
    }
}

#include "moc_workspace_member_card_dialog.cpp"
