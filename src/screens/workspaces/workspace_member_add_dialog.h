#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>

#include <functional>

class AclRolesSelectorBox;
class FormOutlinedButton;
class FormPrimaryButton;
class KitFieldError;
class QLineEdit;

// Adds a registered user to a workspace by e-mail with the ticked roles.
// An address that is not one whole e-mail address is refused before
// anything is sent; the form keeps its input.
class WorkspaceMemberAddDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnAdd = std::function<QCoro::Task<bool>(QString email, qint64 acl)>;
    WorkspaceMemberAddDialog(QWidget* context, OnAdd onAdd, WorkspaceRoles roles);

    QLineEdit* emailEdit() const { return _email; }
    // Why the address was refused, under its field (hidden otherwise).
    KitFieldError* emailError() const { return _emailError; }
    AclRolesSelectorBox* roles() const { return _roles; }
    QCoro::Task<void> doSave();

private:
    void refresh();

    OnAdd _onAdd;
    QLineEdit* _email;
    KitFieldError* _emailError;
    AclRolesSelectorBox* _roles;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    bool _saving = false;
};
