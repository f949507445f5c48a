/*
 * Lays out the form for a new account and sends it through the controller. The save button and the
 * form's own submit both lead to submit(), which checks the fields, turns the ticked roles into a
 * mask and waits for createUser. While it waits, _submitting blocks a second send and the cancel
 * button. The role list is read once, in the constructor, so it has to be loaded before the dialog
 * is created.
 */
#include "screens/users/user_create_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "screens/users/member_list_controller.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "screens/users/user_role_selector.h"
#include "ui/kit/acl_roles_selector_box.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "core/utils/detach_task.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions createOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_create_user_title"));
    options.sizing.maxWidth = 500;
    options.sizing.minWidth = 420;
    options.sizing.minHeight = 420;
    return options;
}

} // namespace

UserCreateDialog::UserCreateDialog(QWidget* context, MemberListController* controller)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), createOptions())
    , _controller(controller)
    , _name(new FormTextController({}, this))
    , _email(new FormTextController({}, this))
{
    // The cast relies on body() being the FormSubmitScope that the initialiser list hands to the
    // base class.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<UserCreateDialog> self(this);
    auto submitNow = [self] {
        if (self)
            detachTask(self->submit());
    };
    scope->setOnSubmit(submitNow);

    // Only the role with bit 0 starts ticked, and only if the list has one: roles with bits 0, 3
    // and 5 start as {0}, roles with bits 3 and 5 start with nothing ticked.
    QSet<int> checked;
    const QList<AclRole> roles = controller->aclRoles();
    for (const AclRole& role : roles) {
        if (role.bit == 0)
            checked.insert(0);
    }

    auto* column = kitBareColumn(scope->child());
    // styledField also fills in the field and error pointers passed to it. submit() uses them
    // without a null test, so both calls must stay in the constructor.
    column->addWidget(UserDialogParts::styledField(TR_KEY("name"), _name, &_nameField, &_nameError));
    column->addSpacing(12);
    column->addWidget(UserDialogParts::styledField(TR_KEY("email_address"), _email, &_emailField, &_emailError));
    column->addSpacing(12);
    auto* roleCaption = new MyText(TR_KEY("admin_role"), MyTextType::bodyMedium);
    roleCaption->setFontWeight(600);
    column->addWidget(roleCaption);
    column->addSpacing(8);
    _roles = makeUserRoleSelector(roles, checked);
    column->addWidget(_roles);
    column->addSpacing(20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    _save = new FormPrimaryButton(kitKeyLabel(TR_KEY("save"), Qt::white), submitNow);
    _save->setObjectName(QStringLiteral("save"));
    // Cancelling is ignored while the create is being sent, so its result still finds the dialog
    // open.
    auto* cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), UserDialogParts::primaryColor), [self] {
        if (self && !self->_submitting)
            self->reject();
    });
    // Side by side, each half of the row.
    _save->setSizePolicy(QSizePolicy::Expanding, _save->sizePolicy().verticalPolicy());
    cancel->setSizePolicy(QSizePolicy::Expanding, cancel->sizePolicy().verticalPolicy());
    buttons->addWidget(_save, 1);
    buttons->addWidget(cancel, 1);
    column->addLayout(buttons);
}

QCoro::Task<void> UserCreateDialog::submit()
{
    if (_submitting || !_controller || _controller->isCreateUserSubmitting())
        co_return;
    // The check comes before _submitting is set, so a refused name or address leaves the form
    // ready for another try.
    if (UserDialogParts::refuseNameOrEmail(_nameField, _nameError, _emailField, _emailError))
        co_return;
    QPointer<UserCreateDialog> self(this);
    _submitting = true;
    _save->setLoading(true);
    // Roles and texts are read before the wait, so later changes in the form do not alter what is
    // sent. Spaces around the name and address are cut off.
    const qint64 mask = MemberListController::aclFromBits(_roles->selectedBits());
    const bool ok = co_await _controller->createUser(mask, _emailField->lineEdit()->text().trimmed(),
                                                     _nameField->lineEdit()->text().trimmed());
    // After the wait the dialog may already be destroyed, so self is tested before any member is
    // used.
    if (!self || !_controller)
        co_return;
    _submitting = false;
    _save->setLoading(false);
    if (ok)
        accept();
}

#include "moc_user_create_dialog.cpp"
