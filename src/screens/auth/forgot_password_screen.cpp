/*
 * Lays out the password reset page and ties it to its controller. The constructor registers the
 * controller first, because the form, the field and the button callbacks are all built from it.
 * Presses run the controller's coroutine, and its "submit-btn" updates come back through the view
 * added at the end, which sets the button's loading state. The destructor undoes the ties in a
 * fixed order.
 */
#include "screens/auth/forgot_password_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_page_parts.h"
#include "screens/auth/forgot_password_controller.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_form.h"
#include "ui/kit/my_text.h"

#include <QLineEdit>
#include <QVBoxLayout>

ForgotPasswordScreen::ForgotPasswordScreen(const QString &route, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ForgotPasswordScreen"));
    _controller =
        ControllerRegistry::instance().put(new ForgotPasswordController(route), ForgotPasswordController::tag);
    QPointer<ForgotPasswordController> c = _controller;
    // The form and the send button share this one callback. It holds a guarded pointer, so a press
    // after the controller is gone does nothing.
    auto submit = AuthPageParts::runOnPress(c, &ForgotPasswordController::onLogin);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(AuthPageParts::title(TR_KEY("morlan_reset_password_title"), content));
    column->addWidget(AuthPageParts::subtitle(TR_KEY("morlan_reset_password_subtitle"), content));

    // The form gets a plain pointer to a validator that is a member of the controller, which is
    // why the destructor has to detach it.
    _form = new MyForm(c ? &c->formValidator : nullptr, submit, content);
    auto *fields = new QVBoxLayout(_form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    fields->addWidget(AuthPageParts::label(QStringLiteral("email_address"), _form));
    if (c) {
        MorlanTextField::Options options;
        options.hint = QStringLiteral("email_address");
        options.autofocus = true;
        _email = new MorlanTextField(c->formValidator.getController(QStringLiteral("email")),
                                     c->formValidator.getValidation(QStringLiteral("email")), options, _form);
        _email->setObjectName(QStringLiteral("EmailField"));
        fields->addWidget(_email);
        _form->addField(_email);
        _email->lineEdit()->setFocus();
    }
    column->addWidget(_form);

    _send = AuthPageParts::primaryButton(QStringLiteral("send"), submit, content);
    _send->setObjectName(QStringLiteral("SendButton"));
    column->addWidget(_send);
    auto *back = AuthPageParts::textButton(
        TR_KEY("back_to_log_in"),
        [c] {
            if (c)
                c->gotoLogIn();
        },
        content);
    back->setObjectName(QStringLiteral("BackToLogin"));
    column->addWidget(back, 0, Qt::AlignHCenter);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(content, this));

    // The id must match the one the controller passes to update(), or the button would not follow
    // `isSubmitting`.
    if (c) {
        c->addView(this, [this] {
            if (_controller && _send)
                _send->setLoading(_controller->isSubmitting);
        }, QStringLiteral("submit-btn"));
    }
}

ForgotPasswordScreen::~ForgotPasswordScreen()
{
    // Child widgets are deleted only after this body, in the QWidget destructor, so the form
    // outlives the controller removed below. Detaching must come first, while the validator still
    // exists.
    if (_form)
        _form->detach();
    AuthPageParts::removeOwnController(_controller, ForgotPasswordController::tag);
}

#include "moc_forgot_password_screen.cpp"
