#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QDate>
#include <QSet>

#include <functional>
#include <optional>

class AclRolesSelectorBox;
class FormOutlinedButton;
class FormPrimaryButton;
class KitFieldError;
class KitIconButton;
class QLineEdit;

// The form of a new invitation: roles, an optional use limit and an
// optional last day, picked from today on for ten years. The chosen day
// counts to its end, so an invitation is never made already expired. A
// limit the form cannot read is refused beneath its field with the reason,
// and nothing is sent.
class WorkspaceInviteCreateDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnCreate = std::function<QCoro::Task<bool>(qint64 acl, std::optional<QString> expiresAt,
                                                     std::optional<int> maxUses)>;
    WorkspaceInviteCreateDialog(QWidget* context, OnCreate onCreate, WorkspaceRoles roles);

    AclRolesSelectorBox* roles() const { return _roles; }
    QLineEdit* maxUsesEdit() const { return _maxUses; }
    QLineEdit* expiryEdit() const { return _expiry; }
    void setExpiryDate(std::optional<QDate> day);
    std::optional<QDate> expiryDate() const { return _day; }
    KitFieldError* maxUsesError() const { return _maxUsesError; }
    bool isCreated() const { return _created; }
    QCoro::Task<void> doSave();

    // The last day offered, in days from today.
    static constexpr int kLastDay = 3650;

private:
    void refresh();
    void pickDate();

    OnCreate _onCreate;
    AclRolesSelectorBox* _roles;
    QLineEdit* _maxUses;
    QLineEdit* _expiry;
    KitIconButton* _clearDate;
    KitFieldError* _maxUsesError;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    std::optional<QDate> _day;
    bool _saving = false;
    bool _created = false;
};
