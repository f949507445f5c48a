/*
 * Asks for a new password for one user and sends it through the member list controller. Enter and
 * the OK button both lead to submit(), which closes the dialog only on success. The dialog keeps
 * no busy flag of its own: busy() asks the controller about this user id, and refresh() copies the
 * answer to the buttons whenever the controller's dialogs view is updated. Submit and cancel are
 * ignored while the user is busy.
 */
#include "screens/users/admin_password_dialog.h"

#include "app/forms/form_text_controller.h"
#include "core/i18n/text_keys.h"
#include "screens/users/member_list_controller.h"
#include "screens/shared/users/user_dialog_parts.h"
#include "ui/frame/frame_icons.h"
#include "ui/kit/form_outlined_button.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_submit_scope.h"
#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_text.h"
#include "ui/theme/admin_theme.h"
#include "core/utils/detach_task.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormModalTemplateOptions passwordOptions()
{
    FormModalTemplateOptions options;
    options.title = kitTranslate(TR_KEY("admin_change_password_title"));
    options.sizing.maxWidth = 360;
    options.sizing.minWidth = 320;
    options.sizing.minHeight = 300;
    return options;
}

} // namespace

AdminPasswordDialog::AdminPasswordDialog(QWidget* context, MemberListController* controller, QString userId)
    : FormModalTemplate(context, new FormSubmitScope(new QWidget), passwordOptions())
    , _controller(controller)
    , _userId(std::move(userId))
    , _password(new FormTextController({}, this))
{
    // The cast relies on the FormSubmitScope passed to the base class above.
    auto* scope = static_cast<FormSubmitScope*>(body());
    QPointer<AdminPasswordDialog> self(this);
    scope->setOnSubmit([self] {
        if (self && !self->busy())
            detachTask(self->submit());
    });
    auto* column = kitBareColumn(scope->child());
    auto* caption = new MyText(TR_KEY("admin_new_password"), MyTextType::bodySmall);
    caption->setFontWeight(600);
    column->addWidget(caption);
    column->addSpacing(8);

    auto* eye = new QToolButton;
    eye->setObjectName(QStringLiteral("togglePassword"));
    eye->setAutoRaise(true);
    eye->setCursor(Qt::PointingHandCursor);
    eye->setFont(FrameIcons::font(20));
    // The starting glyph goes with obscureText set to true below; from then on setObscured changes
    // both together.
    eye->setText(FrameIcons::glyph(UserDialogParts::iconEyeOff));
    connect(eye, &QToolButton::clicked, this, [this] { setObscured(!_obscured); });
    MorlanTextField::Options options;
    options.hint = TR_KEY("admin_new_password");
    options.obscureText = true;
    options.autofocus = true;
    options.suffix = eye;
    _field = new MorlanTextField(_password, {}, options);
    _field->setFixedWidth(260);
    _field->lineEdit()->setObjectName(QStringLiteral("newPassword"));
    column->addLayout(kitCentred(_field));
    column->addSpacing(20);

    auto* buttons = new QWidget;
    buttons->setFixedWidth(260);
    auto* buttonColumn = kitBareColumn(buttons);
    _ok = new FormPrimaryButton(kitKeyLabel(TR_KEY("ok"), Qt::white), [self] {
        if (self && !self->busy())
            detachTask(self->submit());
    });
    _ok->setObjectName(QStringLiteral("ok"));
    buttonColumn->addWidget(_ok);
    buttonColumn->addSpacing(10);
    _cancel = new FormOutlinedButton(kitKeyLabel(TR_KEY("cancel"), UserDialogParts::primaryColor), [self] {
        if (self && !self->busy())
            self->reject();
    }, FormOutlinedButton::Options{260});
    buttonColumn->addWidget(_cancel);
    column->addLayout(kitCentred(buttons));

    // The controller may be null. The dialog then gets no updates, busy() is false and submit()
    // returns without sending.
    if (controller) {
        controller->addView(this, [self] {
            if (self)
                self->refresh();
        }, MemberListController::dialogsViewId);
    }
    // The user may already be busy when the dialog opens, so the buttons are set once without
    // waiting for an update.
    refresh();
}

// The destructor body runs before QObject deletes the children, so the controller and the field
// still exist here.
AdminPasswordDialog::~AdminPasswordDialog()
{
    // Leave no copy of the secret in the field or its controller.
    _password->clear();
    _field->lineEdit()->clear();
}

void AdminPasswordDialog::setObscured(bool obscured)
{
    _obscured = obscured;
    _field->setObscureText(obscured);
    // The eye button is not kept as a member; it is found by the object name given in the
    // constructor, so the two names must match.
    if (auto* eye = findChild<QToolButton*>(QStringLiteral("togglePassword")))
        eye->setText(FrameIcons::glyph(obscured ? UserDialogParts::iconEyeOff : UserDialogParts::iconEye));
}

bool AdminPasswordDialog::busy() const
{
    return _controller && _controller->isUserBusy(_userId);
}

void AdminPasswordDialog::refresh()
{
    const bool isBusy = busy();
    _ok->setLoading(isBusy);
    _cancel->setEnabled(!isBusy);
}

QCoro::Task<void> AdminPasswordDialog::submit()
{
    // Checked here as well as in the button handlers, because submit() can also be called
    // directly.
    if (!_controller || busy())
        co_return;
    QPointer<AdminPasswordDialog> self(this);
    // The text is sent as typed, without trimming, so spaces at either end count as part of the
    // password.
    const bool ok = co_await _controller->changePasswordAdmin(_field->lineEdit()->text(), _userId);
    // After a failed change the dialog stays open with the typed text, ready for another try. If
    // the dialog went during the await, nothing of it is touched.
    if (self && ok)
        accept();
}

#include "moc_admin_password_dialog.cpp"
