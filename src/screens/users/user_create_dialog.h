#pragma once

#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QPointer>

class AclRolesSelectorBox;
class FormPrimaryButton;
class FormTextController;
class KitFieldError;
class MemberListController;
class MorlanTextField;

// Creates an account: name, e-mail address and role bits. Save runs the
// controller's create and closes the dialog only when it succeeded, so a
// refused or failed create keeps what was typed.
class UserCreateDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    UserCreateDialog(QWidget* context, MemberListController* controller);

    MorlanTextField* nameField() const { return _nameField; }
    MorlanTextField* emailField() const { return _emailField; }
    // Why the name or the e-mail was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    KitFieldError* emailError() const { return _emailError; }
    AclRolesSelectorBox* roles() const { return _roles; }
    FormPrimaryButton* saveButton() const { return _save; }
    bool isSubmitting() const { return _submitting; }

    QCoro::Task<void> submit();

private:
    QPointer<MemberListController> _controller;
    FormTextController* _name;
    FormTextController* _email;
    MorlanTextField* _nameField = nullptr;
    MorlanTextField* _emailField = nullptr;
    KitFieldError* _nameError = nullptr;
    KitFieldError* _emailError = nullptr;
    AclRolesSelectorBox* _roles;
    FormPrimaryButton* _save = nullptr;
    bool _submitting = false;
};
