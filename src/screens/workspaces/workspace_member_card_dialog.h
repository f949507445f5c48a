/*
 * Declares the card of a single member, which keeps its own copy of the member and reports changes
 * only through two awaited callbacks.
 */
#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "domain/workspaces/workspace_member.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class AclRolesSelectorBox;
class FormOutlinedButton;
class FormPrimaryButton;
class FormTextActionButton;

// One member: e-mail, name, the roles to change, and removal after a
// confirmation. Whether a change is allowed is the callbacks' decision.
class WorkspaceMemberCardDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnRemove = std::function<QCoro::Task<bool>(QString userId)>;
    using OnUpdateAcl = std::function<QCoro::Task<bool>(QString userId, qint64 acl)>;
    WorkspaceMemberCardDialog(QWidget* context, WorkspaceMember member, OnRemove onRemove, OnUpdateAcl onUpdateAcl,
                              WorkspaceRoles roles);

    AclRolesSelectorBox* roles() const { return _roles; }
    FormTextActionButton* removeButton() const { return _remove; }
    QCoro::Task<void> doSave();
    QCoro::Task<void> doRemove();

private:
    // Brings the three buttons in line with _busy; call it after each change of the flag.
    void refresh();

    WorkspaceMember _member;
    OnRemove _onRemove;
    OnUpdateAcl _onUpdateAcl;
    AclRolesSelectorBox* _roles;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    FormTextActionButton* _remove;
    // True while a save or removal callback is awaited; both operations share it, so one turns
    // away the other.
    bool _busy = false;
};
