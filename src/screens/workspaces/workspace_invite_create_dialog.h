#pragma once

#include "app/forms/typed_input.h"
#include "domain/account/acl_role.h"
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
// optional last day, typed (dd.mm.yyyy) or picked from today on for ten
// years. The chosen day counts to its end, so an invitation is never made
// already expired. A limit or a day the form cannot read is refused beneath
// its field with the reason, and nothing is sent.
class WorkspaceInviteCreateDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using OnCreate = std::function<QCoro::Task<bool>(qint64 acl, std::optional<QString> expiresAt,
                                                     std::optional<int> maxUses)>;
    WorkspaceInviteCreateDialog(QWidget* context, OnCreate onCreate, QList<AclRole> roles);

    AclRolesSelectorBox* roles() const { return _roles; }
    QLineEdit* maxUsesEdit() const { return _maxUses; }
    QLineEdit* expiryEdit() const { return _expiry; }
    void setExpiryDate(std::optional<QDate> day);
    // The day the field holds; none when it holds none or one refused.
    std::optional<QDate> expiryDate() const;
    KitFieldError* maxUsesError() const { return _maxUsesError; }
    KitFieldError* expiryError() const { return _expiryError; }
    bool isCreated() const { return _created; }
    QCoro::Task<void> doSave();

    // The last day offered, in days from today.
    static constexpr int kLastDay = 3650;

private:
    static TypedInput::DateRule expiryRule();
    void refresh();
    void pickDate();

    OnCreate _onCreate;
    AclRolesSelectorBox* _roles;
    QLineEdit* _maxUses;
    QLineEdit* _expiry;
    KitIconButton* _clearDate;
    KitFieldError* _maxUsesError;
    KitFieldError* _expiryError;
    FormPrimaryButton* _save;
    FormOutlinedButton* _cancel;
    bool _saving = false;
    bool _created = false;
};
