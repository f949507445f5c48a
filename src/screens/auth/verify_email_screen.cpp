/*
 * Lets a user confirm an email address with a six-digit code, ask for a new code, or go back to
 * sign-in. The constructor registers a controller for the route and builds the column around it;
 * presses go to the controller, and its busy flags come back through two registered views that
 * switch the buttons' loading state. The form borrows the controller's validator, so teardown has
 * an order: the form lets go first, then the controller is removed.
 */
#include "screens/auth/verify_email_screen.h"

#include "app/controller_registry.h"
#include "core/i18n/text_keys.h"
#include "core/utils/detach_task.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_page_parts.h"
#include "screens/auth/verify_email_controller.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_form.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

// Compares against plain '0' to '9', so digits of other scripts, which QChar::isDigit would
// accept, are dropped too. Given "12a3-4567" it collects "1234567" and returns "123456"; a shorter
// result comes back whole, and empty input stays empty.
QString VerifyEmailScreen::codeInput(const QString &typed)
{
    QString digits;
    for (const QChar ch : typed) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits.append(ch);
    }
    return digits.left(6);
}

VerifyEmailScreen::VerifyEmailScreen(const QString &route, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VerifyEmailScreen"));
    _controller = ControllerRegistry::instance().put(new VerifyEmailController(route), VerifyEmailController::tag);
    QPointer<VerifyEmailController> c = _controller;
    auto verify = AuthPageParts::runOnPress(c, &VerifyEmailController::onVerify);
    auto resend = AuthPageParts::runOnPress(c, &VerifyEmailController::onResendCode);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(AuthPageParts::title(TR_KEY("morlan_email_verification_title"), content));
    column->addWidget(AuthPageParts::subtitle(TR_KEY("morlan_email_verification_subtitle"), content));

    // The same verify action serves the form's submit and the button below. The validator lives in
    // the controller, so without a controller the form gets none.
    _form = new MyForm(c ? &c->formValidator : nullptr, verify, content);
    auto *fields = new QVBoxLayout(_form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    fields->addWidget(AuthPageParts::label(TR_KEY("morlan_code_will_be_sent_to_email"), _form));
    // && binds tighter than ?:, so a missing controller and an empty address both show "-".
    const QString shownEmail = c && !c->email.isEmpty() ? c->email : QStringLiteral("-");
    auto *address = MyText::data(shownEmail, MyTextType::bodyLarge, _form);
    address->setObjectName(QStringLiteral("VerifyAddress"));
    address->setFontWeight(700);
    fields->addWidget(address);
    fields->addSpacing(4);
    fields->addWidget(AuthPageParts::label(QStringLiteral("code"), _form));
    // Without a controller there is no text or validation to bind, so the page has no code field
    // and codeField() stays null.
    if (c) {
        MorlanTextField::Options options;
        options.hint = QStringLiteral("123456");
        options.autofocus = true;
        options.inputFormatter = &VerifyEmailScreen::codeInput;
        _code = new MorlanTextField(c->formValidator.getController(QStringLiteral("code")),
                                    c->formValidator.getValidation(QStringLiteral("code")), options, _form);
        _code->setObjectName(QStringLiteral("CodeField"));
        _code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        _code->lineEdit()->setMaxLength(6);
        fields->addWidget(_code);
        _form->addField(_code);
        _code->lineEdit()->setFocus();
    }
    column->addWidget(_form);

    auto *resendRow = new QHBoxLayout;
    resendRow->addStretch(1);
    _resend = AuthPageParts::textButton(TR_KEY("morlan_resend_code"), resend, content);
    _resend->setObjectName(QStringLiteral("ResendButton"));
    resendRow->addWidget(_resend);
    column->addLayout(resendRow);

    _verify = AuthPageParts::primaryButton(TR_KEY("morlan_verify_email"), verify, content);
    _verify->setObjectName(QStringLiteral("VerifyButton"));
    column->addWidget(_verify);

    // The way back to sign-in: the link, Escape and Alt+Left.
    auto back = [c] {
        if (c)
            c->gotoLogIn();
    };
    _back = AuthPageParts::textButton(TR_KEY("back_to_log_in"), back, content);
    _back->setObjectName(QStringLiteral("BackToLogin"));
    column->addWidget(_back, 0, Qt::AlignHCenter);
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, this);
        // Fires while the focus is on this screen or inside it, such as in the code field, and not
        // from elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, back);
    }

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(content, this));

    if (c) {
        c->addView(this, [this] {
            if (_controller && _verify)
                _verify->setLoading(_controller->isVerifying);
        }, QStringLiteral("verify-btn"));
        c->addView(this, [this] {
            if (_controller && _resend)
                _resend->setLoading(_controller->isResending);
        }, QStringLiteral("resend-btn"));
    }
}

VerifyEmailScreen::~VerifyEmailScreen()
{
    // Child widgets are deleted by ~QWidget, after this body has run, so the form outlives the
    // controller removed below. Detaching first keeps it from holding on to a validator that is
    // gone.
    if (_form)
        _form->detach();
    AuthPageParts::removeOwnController(_controller, VerifyEmailController::tag);
}

#include "moc_verify_email_screen.cpp"
