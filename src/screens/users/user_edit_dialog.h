#pragma once

#include "domain/account/user.h"
#include "ui/kit/form_modal_template.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>

class AclRolesSelectorBox;
class FormOutlinedButton;
class FormPrimaryButton;
class FormTextActionButton;
class FormTextController;
class KitFieldError;
class MemberListController;
class MorlanTextField;
class QHBoxLayout;

namespace UserDialogParts {
class ActionChip;
class AvatarView;
} // namespace UserDialogParts

// Edits one account: name, e-mail address, role bits (bits that no listed
// role carries are kept), the read-only dates of the account as opened, the
// avatar (uploaded or deleted at once) and a way to the password dialog.
// Follows the controller's busy marks of the user while open.
class UserEditDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    UserEditDialog(QWidget* context, MemberListController* controller, const User& user);

    MorlanTextField* nameField() const { return _nameField; }
    MorlanTextField* emailField() const { return _emailField; }
    // Why the name or the e-mail was refused, under its field (hidden otherwise).
    KitFieldError* nameError() const { return _nameError; }
    KitFieldError* emailError() const { return _emailError; }
    AclRolesSelectorBox* roles() const { return _roles; }
    FormPrimaryButton* saveButton() const { return _save; }
    FormTextActionButton* passwordButton() const { return _password; }
    UserDialogParts::AvatarView* avatar() const { return _avatar; }
    UserDialogParts::ActionChip* uploadChip() const { return _uploadChip; }
    UserDialogParts::ActionChip* deleteChip() const { return _deleteChip; }
    bool avatarShown() const;

    QCoro::Task<void> submit();
    QCoro::Task<void> loadAvatar();
    // Uploads the picked image (from the picker, or given by tests).
    QCoro::Task<void> pickAndUploadAvatar();
    QCoro::Task<void> uploadAvatar(QByteArray bytes, QString fileName);
    QCoro::Task<void> deleteAvatar();
    void openPasswordDialog();

private:
    void refresh();
    User currentRow() const;
    bool busy() const;

    QPointer<MemberListController> _controller;
    User _user;
    FormTextController* _name;
    FormTextController* _email;
    MorlanTextField* _nameField = nullptr;
    MorlanTextField* _emailField = nullptr;
    KitFieldError* _nameError = nullptr;
    KitFieldError* _emailError = nullptr;
    AclRolesSelectorBox* _roles = nullptr;
    FormPrimaryButton* _save = nullptr;
    FormOutlinedButton* _cancel = nullptr;
    FormTextActionButton* _password = nullptr;
    UserDialogParts::AvatarView* _avatar = nullptr;
    UserDialogParts::ActionChip* _uploadChip = nullptr;
    UserDialogParts::ActionChip* _editChip = nullptr;
    UserDialogParts::ActionChip* _deleteChip = nullptr;
    QByteArray _avatarBytes;
    bool _avatarLoading = false;
};
