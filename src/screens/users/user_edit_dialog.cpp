/*
 * Edits one account: its avatar on the left, its data, roles and password on the right. The dialog
 * has no busy flag of its own; it asks the controller whether this user is busy, and the
 * controller's dialogs view calls refresh() to redraw the buttons. Avatar changes are sent at once
 * and leave the dialog open, while name, address and roles go together in submit(), which closes
 * it on success. The user passed in is kept as it was at opening, and currentRow() looks up the
 * newer row where one is loaded.
 */
#include "screens/users/user_edit_dialog.h"

#include "core/files/file_picker.h"
#include "app/files/pick_gallery_image_bytes.h"
#include "app/forms/form_text_controller.h"
#include "app/service_locator.h"
#include "app/session/session_scope.h"
#include "core/i18n/text_keys.h"
#include "core/messages/app_tooltip_notifier.h"
#include "core/messages/show_failure.h"
#include "screens/users/admin_password_dialog.h"
#include "screens/users/member_list_controller.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "screens/users/user_role_selector.h"
#include "ui/files/widgets_file_picker.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_dialog_runner.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace UserDialogParts;

namespace {

FormModalTemplateOptions editOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_edit_user_title"));
    options.sizing.maxWidth = 760;
    options.sizing.minWidth = 640;
    options.sizing.minHeight = 520;
    return options;
}

} // namespace

// The avatar counts as loading from the start if the user has one, so the first refresh() shows
// the progress state and not an empty picture.
UserEditDialog::UserEditDialog(QWidget* context, MemberListController* controller, const User& user)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), editOptions())
    , _controller(controller)
    , _user(user)
    , _name(new FormTextController(user.name, this))
    , _email(new FormTextController(user.email, this))
    , _avatarLoading(user.hasAvatar())
{
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<UserEditDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->busy())
            detachTask(self->submit());
    });

    auto* row = new QHBoxLayout(scope->child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);

    // The avatar column.
    auto* avatarBox = new QWidget;
    avatarBox->setFixedWidth(168);
    auto* avatarColumn = new QVBoxLayout(avatarBox);
    avatarColumn->setContentsMargins(0, 0, 0, 0);
    avatarColumn->setSpacing(12);
    _avatar = new AvatarView(128);
    avatarColumn->addWidget(_avatar, 0, Qt::AlignHCenter);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addStretch(1);
    // Upload and change run the same action and differ in icon and text; refresh() shows one or
    // the other, depending on whether there is an avatar.
    _uploadChip = new ActionChip(iconCamera, primaryColor, TR_KEY("profile_avatar_upload"), [self] {
        if (self)
            detachTask(self->pickAndUploadAvatar());
    });
    _editChip = new ActionChip(iconEdit, primaryColor, TR_KEY("profile_avatar_change"), [self] {
        if (self)
            detachTask(self->pickAndUploadAvatar());
    });
    _deleteChip = new ActionChip(iconDelete, dangerColor, TR_KEY("profile_avatar_delete"), [self] {
        if (self)
            detachTask(self->deleteAvatar());
    });
    _uploadChip->setObjectName(QStringLiteral("avatarUpload"));
    _editChip->setObjectName(QStringLiteral("avatarChange"));
    _deleteChip->setObjectName(QStringLiteral("avatarDelete"));
    chips->addWidget(_uploadChip);
    chips->addWidget(_editChip);
    chips->addWidget(_deleteChip);
    chips->addStretch(1);
    avatarColumn->addLayout(chips);
    avatarColumn->addStretch(1);
    row->addWidget(avatarBox, 0, Qt::AlignTop);

    // The form.
    auto* form = new QWidget;
    auto* column = kitBareColumn(form);
    column->addWidget(styledField(TR_KEY("name"), _name, &_nameField, &_nameError));
    column->addSpacing(12);
    column->addWidget(styledField(TR_KEY("email_address"), _email, &_emailField, &_emailError));
    column->addSpacing(12);
    auto* roleCaption = new MyText(TR_KEY("admin_role"), MyTextType::bodyMedium);
    roleCaption->setFontWeight(600);
    column->addWidget(roleCaption);
    column->addSpacing(8);
    // Ticks only the listed roles the user holds. Bits that no listed role carries have no box
    // here and are put back by editedMask in submit().
    _roles = makeUserRoleSelector(controller->aclRoles(), controller->listedBitsOf(user.acl));
    column->addWidget(_roles);
    column->addSpacing(16);
    column->addWidget(readonlyDateRow(TR_KEY("admin_created"), user.createdAt));
    column->addSpacing(8);
    column->addWidget(readonlyDateRow(TR_KEY("admin_verified"), user.vemailAt));
    column->addSpacing(8);
    column->addWidget(readonlyDateRow(TR_KEY("admin_updated"), user.updatedAt));
    column->addSpacing(8);
    column->addWidget(readonlyDateRow(TR_KEY("admin_status_blocked"), user.blockedAt));
    column->addSpacing(24);
    // The button, like save and cancel, tests busy() when clicked, so a click that comes before
    // the next redraw is ignored as well.
    _password = new FormTextActionButton(kitKeyLabel(TR_KEY("admin_change_password_title"), primaryColor), [self] {
        if (self && !self->busy())
            self->openPasswordDialog();
    }, primaryColor);
    _password->setObjectName(QStringLiteral("changePassword"));
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(_password);
    passwordRow->addStretch(1);
    column->addLayout(passwordRow);
    column->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), [self] {
        if (self && !self->busy())
            detachTask(self->submit());
    });
    _save->setObjectName(QStringLiteral("save"));
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), primaryColor), [self] {
        if (self && !self->busy())
            self->reject();
    });
    // Side by side, each half of the row.
    _save->setSizePolicy(QSizePolicy::Expanding, _save->sizePolicy().verticalPolicy());
    _cancel->setSizePolicy(QSizePolicy::Expanding, _cancel->sizePolicy().verticalPolicy());
    buttons->addWidget(_save, 1);
    buttons->addWidget(_cancel, 1);
    column->addLayout(buttons);
    row->addWidget(form, 1);

    // Registered after every widget exists, because refresh() touches the avatar, the chips and
    // the buttons without null tests.
    controller->addView(this, [self] {
        if (self)
            self->refresh();
    }, MemberListController::dialogsViewId);
    refresh();
    if (user.hasAvatar())
        detachTask(loadAvatar());
}

// The state belongs to the user and not to this dialog, so an operation started elsewhere that
// marks the same user busy locks the dialog too. Without a controller the answer is false, which
// is why the actions test _controller separately.
bool UserEditDialog::busy() const
{
    return _controller && _controller->isUserBusy(_user.id);
}

// Finds the row by id, since a reload or an avatar change can have replaced it after the dialog
// opened. If the user is not among the loaded rows, the copy from the opening is used.
User UserEditDialog::currentRow() const
{
    if (_controller) {
        for (const User& u : _controller->users()) {
            if (u.id == _user.id)
                return u;
        }
    }
    return _user;
}

// Decides between the upload chip and the change and delete pair. While an existing avatar loads
// there are no bytes yet and the answer is false. If that load brings nothing, the row still has
// an avatar and loading is over, so the answer is true and the avatar can still be replaced or
// deleted.
bool UserEditDialog::avatarShown() const
{
    return !_avatarBytes.isEmpty() || (currentRow().hasAvatar() && !_avatarLoading);
}

void UserEditDialog::refresh()
{
    const bool isBusy = busy();
    const bool shown = avatarShown();
    // Progress is shown only while there is no picture, so bytes from an upload appear even if the
    // first load is still running.
    _avatar->setLoading(_avatarLoading && _avatarBytes.isEmpty());
    _uploadChip->setVisible(!shown);
    _editChip->setVisible(shown);
    _deleteChip->setVisible(shown);
    _uploadChip->setBusy(isBusy);
    _editChip->setBusy(isBusy);
    _deleteChip->setBusy(isBusy);
    _save->setLoading(isBusy);
    _password->setLoading(isBusy);
    _cancel->setEnabled(!isBusy);
}

QCoro::Task<void> UserEditDialog::loadAvatar()
{
    if (!_controller || !_user.avatarId)
        co_return;
    QPointer<UserEditDialog> self(this);
    // The id and avatar id are those from the opening of the dialog; the wait can outlast it,
    // hence the test of self before the result is stored.
    const std::optional<QByteArray> bytes = co_await _controller->loadUserAvatarBytes(_user.id, *_user.avatarId);
    if (!self)
        co_return;
    // A missing result becomes empty bytes, and loading ends in that case too, so the progress
    // state does not stay on.
    _avatarBytes = bytes.value_or(QByteArray());
    _avatarLoading = false;
    _avatar->setImage(_avatarBytes);
    refresh();
}

QCoro::Task<void> UserEditDialog::pickAndUploadAvatar()
{
    if (busy())
        co_return;
    QPointer<UserEditDialog> self(this);
    // A picture that could not be read is said to its user whatever became
    // of the dialog.
    const AppMessageScope said = SessionScope::signInMessages();
    std::optional<PickedFileBytes> picked;
    try {
        // A picker registered with the service locator takes precedence; otherwise one is made for
        // this dialog. This happens before the first wait, while the dialog still exists.
        std::shared_ptr<FilePicker> picker = getIt().isRegistered<FilePicker>()
                                                 ? getIt().getShared<FilePicker>()
                                                 : std::make_shared<WidgetsFilePicker>(this);
        picked = co_await pickGalleryImageBytes(picker);
    } catch (...) {
        // Uses only the local message scope and no member, because the dialog may have been closed
        // while the file was being picked or read.
        showFailure(said, ERR_KEY("user.upload_avatar.read_failed"));
        co_return;
    }
    // An empty result ends the action without a message and leaves the avatar as it is.
    if (!self || !picked)
        co_return;
    co_await uploadAvatar(picked->bytes, picked->filename);
}

QCoro::Task<void> UserEditDialog::uploadAvatar(QByteArray bytes, QString fileName)
{
    // Tested again although pickAndUploadAvatar did so, because the user can have become busy
    // while the picker was open.
    if (!_controller || busy())
        co_return;
    QPointer<UserEditDialog> self(this);
    // The bytes are a by-value parameter, so they live in the coroutine's frame through the wait
    // and can be shown afterwards without downloading the new avatar.
    const bool ok = co_await _controller->uploadUserAvatar(bytes, fileName, _user.id);
    if (!self || !ok)
        co_return;
    _avatarBytes = bytes;
    _avatarLoading = false;
    _avatar->setImage(_avatarBytes);
    refresh();
}

QCoro::Task<void> UserEditDialog::deleteAvatar()
{
    if (!_controller || busy())
        co_return;
    QPointer<UserEditDialog> self(this);
    const bool ok = co_await _controller->deleteUserAvatar(_user.id);
    if (!self || !ok)
        co_return;
    // The picture is cleared only after the controller reports success; a failed delete leaves it
    // and the chips unchanged.
    _avatarBytes.clear();
    _avatarLoading = false;
    _avatar->setImage({});
    refresh();
}

void UserEditDialog::openPasswordDialog()
{
    if (!_controller || busy())
        return;
    detachTask(KitDialogRunner::run(new AdminPasswordDialog(this, _controller, _user.id)));
}

// No flag is set here against a second send: the guard relies on the controller marking the user
// busy during the update.
QCoro::Task<void> UserEditDialog::submit()
{
    if (!_controller || busy())
        co_return;
    if (refuseNameOrEmail(_nameField, _nameError, _emailField, _emailError))
        co_return;
    QPointer<UserEditDialog> self(this);
    // The former mask supplies the bits the selector cannot show. If roles with bits 1 and 2 are
    // listed and the user holds 1 and 7, ticking 2 as well saves 1, 2 and 7; with the ticked bits
    // alone, 7 would be lost.
    const qint64 mask = _controller->editedMask(_roles->selectedBits(), _user.acl);
    const bool ok =
        co_await _controller->updateUserData(mask, _emailField->lineEdit()->text().trimmed(),
                                             _nameField->lineEdit()->text().trimmed(), _user);
    // A failed update keeps the dialog open with what was typed. The dialog is tested first, as it
    // may be gone after the wait.
    if (self && ok)
        accept();
}

#include "moc_user_edit_dialog.cpp"
