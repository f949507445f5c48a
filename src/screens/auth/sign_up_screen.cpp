/*
 * Lays out the registration page and ties its widgets to SignUpController. The constructor
 * registers the controller first, because buildFields() binds each input to a form field the
 * controller has set up. After that, state flows one way: a widget calls the controller, the
 * controller calls update(), and the views added here redraw the form, the button or the colours.
 * The hint helpers at the top produce the rich text for the two "?" badges. On destruction the
 * form lets go of the validator before the controller is removed.
 */
#include "screens/auth/sign_up_screen.h"

#include "core/i18n/text_keys.h"
#include "app/controller_registry.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_page_parts.h"
#include "screens/auth/legal_acceptance_row.h"
#include "core/utils/detach_task.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_form.h"
#include "ui/kit/my_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QString bullet(const QString &key)
{
    // The translation is escaped because the tooltip is rich text: "A & B" has to become "A &amp;
    // B" to show as written. The non-breaking space keeps the bullet on the same line as the first
    // word.
    return QStringLiteral("•&nbsp;") + kitTranslate(key).toHtmlEscaped();
}

QString indented(const QString &key)
{
    // HTML collapses ordinary leading blanks, so the indent is made of non-breaking spaces.
    return QStringLiteral("&nbsp;&nbsp;") + kitTranslate(key).toHtmlEscaped();
}

QString title(const QString &key)
{
    return QStringLiteral("<b>") + kitTranslate(key).toHtmlEscaped() + QStringLiteral("</b><br><br>");
}

// Wraps the hint in the tooltip's look: 12.5 px text, line height 1.5.
QString tooltipHtml(const QString &body)
{
    // The body is already HTML with its translated parts escaped; escaping it here would show the
    // tags as text.
    return QStringLiteral("<div style=\"font-size: 12.5px; line-height: 150%;\">") + body + QStringLiteral("</div>");
}

} // namespace

QString SignUpScreen::emailHintText()
{
    // The text is put together at each call, so it follows the language in use at that moment.
    return tooltipHtml(title(TR_KEY("email_hint_title")) + bullet(TR_KEY("email_hint_format")) + QStringLiteral("<br>")
                       + bullet(TR_KEY("email_hint_ru_domain")) + QStringLiteral("<br>")
                       + indented(TR_KEY("email_hint_domains")));
}

QString SignUpScreen::passwordHintText()
{
    return tooltipHtml(title(TR_KEY("password_hint_title")) + bullet(TR_KEY("password_hint_length"))
                       + QStringLiteral("<br><br>") + kitTranslate(TR_KEY("password_hint_complexity")).toHtmlEscaped()
                       + QStringLiteral("<br>") + indented(QString()) + bullet(TR_KEY("password_hint_lowercase"))
                       + QStringLiteral("<br>") + indented(QString()) + bullet(TR_KEY("password_hint_mixed_case"))
                       + QStringLiteral("<br>") + indented(QString()) + bullet(TR_KEY("password_hint_alphanumeric"))
                       + QStringLiteral("<br>") + indented(QString()) + bullet(TR_KEY("password_hint_with_special")));
}

SignUpScreen::SignUpScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SignUpScreen"));
    _controller = ControllerRegistry::instance().put(new SignUpController(), SignUpController::tag);
    QPointer<SignUpController> c = _controller;
    // Set before the button is built and kept as a member, since refreshButton() hands it to the
    // button again once the acceptance is ticked.
    _submit = AuthPageParts::runOnPress(c, &SignUpController::onLogin);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(AuthPageParts::title(TR_KEY("morlan_registration_title"), content));
    column->addWidget(buildFields(content));

    _register = AuthPageParts::primaryButton(TR_KEY("register_account"), _submit, content);
    _register->setObjectName(QStringLiteral("RegisterButton"));
    column->addWidget(_register);
    auto *back = AuthPageParts::textButton(
        TR_KEY("already_have_an_account"),
        [c] {
            if (c)
                c->gotoLogin();
        },
        content);
    back->setObjectName(QStringLiteral("AlreadyHaveAccount"));
    column->addWidget(back, 0, Qt::AlignHCenter);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(content, this));

    // The two ids match those the controller passes to update(). Typing or a busy change therefore
    // does not restyle the whole page.
    if (c) {
        c->addView(this, [this] { refreshForm(); }, QStringLiteral("form"));
        c->addView(this, [this] { refreshButton(); }, QStringLiteral("submit-btn"));
        // Theme and language changes.
        c->addView(this, [this] { restyle(); });
    }
    // The first drawing is done by hand, as the views run only when the controller asks for an
    // update.
    restyle();
    refreshForm();
    refreshButton();
}

SignUpScreen::~SignUpScreen()
{
    // The form works on the validator inside the controller, and child widgets are destroyed only
    // after this body has run. Without detaching first, the form would outlive the validator it
    // points to.
    if (_form)
        _form->detach();
    AuthPageParts::removeOwnController(_controller, SignUpController::tag);
}

MorlanTextField *SignUpScreen::addField(const QString &key, const QString &hint, bool obscure, QWidget *parent)
{
    // Needs a live controller, a _form already created and a layout on the parent. buildFields()
    // sees to all three before its first call.
    MyFormValidator &v = _controller->formValidator;
    MorlanTextField::Options options;
    options.hint = hint;
    options.obscureText = obscure;
    auto *field = new MorlanTextField(v.getController(key), v.getValidation(key), options, parent);
    parent->layout()->addWidget(field);
    // Registering with the form comes on top of adding to the layout: the layout places the field,
    // the form has to know it as one of its own.
    _form->addField(field);
    return field;
}

QWidget *SignUpScreen::labelWithHint(const QString &key, QToolButton *&badge, std::function<QString()> text,
                                     QWidget *parent)
{
    // Returns the label row and hands the badge back through the reference, so the caller can keep
    // it in a member for restyling.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(AuthPageParts::label(key, box));
    badge = new QToolButton(box);
    badge->setText(QStringLiteral("?"));
    badge->setFixedSize(18, 18);
    badge->setCursor(Qt::PointingHandCursor);
    // Keeps Tab moving between the inputs without stopping at the badge.
    badge->setFocusPolicy(Qt::NoFocus);
    // The lambda outlives this call, so it captures a copy of the pointer and not the reference
    // parameter.
    QToolButton *b = badge;
    connect(badge, &QToolButton::clicked, box, [b, text = std::move(text)] {
        // Above the badge where there is room; Qt moves it below otherwise.
        const QString html = text();
        QPoint at = b->mapToGlobal(QPoint(0, 0));
        // Moves the tooltip 8 * 14 = 112 pixels up from the badge's top edge.
        at.ry() -= 8 * 14;
        QToolTip::showText(at, html, b, QRect(), 10000);
    });
    row->addWidget(badge);
    row->addStretch(1);
    return box;
}

QWidget *SignUpScreen::buildFields(QWidget *parent)
{
    QPointer<SignUpController> c = _controller;
    // The form gets the submit action directly, not through the register button, so it also works
    // while that button is disabled; onLogin() makes the checks itself.
    _form = new MyForm(c ? &c->formValidator : nullptr,
                       AuthPageParts::runOnPress(c, &SignUpController::onLogin),
                       parent);
    auto *column = new QVBoxLayout(_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without a controller there is nothing to bind to. The inputs, badges and checkbox then stay
    // null, which is why the refresh methods test for them.
    if (!c)
        return _form;

    column->addWidget(AuthPageParts::label(TR_KEY("full_name"), _form));
    _name = addField(QStringLiteral("name"), TR_KEY("full_name"), false, _form);
    _name->setObjectName(QStringLiteral("NameField"));

    column->addSpacing(4);
    column->addWidget(labelWithHint(TR_KEY("email_address"), _emailHint, &SignUpScreen::emailHintText, _form));
    _emailHint->setObjectName(QStringLiteral("EmailHint"));
    _email = addField(QStringLiteral("email"), TR_KEY("email_address"), false, _form);
    _email->setObjectName(QStringLiteral("EmailField"));

    column->addSpacing(4);
    column->addWidget(labelWithHint(TR_KEY("password"), _passwordHint, &SignUpScreen::passwordHintText, _form));
    _passwordHint->setObjectName(QStringLiteral("PasswordHint"));
    _password = addField(QStringLiteral("password"), TR_KEY("password"), true, _form);
    _password->setObjectName(QStringLiteral("PasswordField"));

    column->addSpacing(4);
    column->addWidget(AuthPageParts::label(TR_KEY("confirm_password"), _form));
    _confirm = addField(QStringLiteral("confirm_password"), TR_KEY("confirm_password"), true, _form);
    _confirm->setObjectName(QStringLiteral("ConfirmPasswordField"));

    column->addSpacing(6);
    _legal = new LegalAcceptanceRow(_form);
    column->addWidget(_legal);
    connect(_legal, &LegalAcceptanceRow::toggled, this, [c](bool checked) {
        if (c)
            c->toggleLegal(checked);
    });
    // The page opens with the cursor in the first input.
    _name->lineEdit()->setFocus();
    return _form;
}

void SignUpScreen::refreshForm()
{
    if (!_controller || !_password)
        return;
    _legal->setChecked(_controller->legalAccepted);
    QPointer<SignUpController> c = _controller;
    // One flag covers both password inputs, so either eye shows or hides the two together. The
    // toggle is built anew each time because its look depends on the flag.
    for (MorlanTextField *field : {_password, _confirm}) {
        field->setObscureText(_controller->obscurePassword);
        field->setSuffix(AuthPageParts::eyeToggle(_controller->obscurePassword, [c] {
            if (c)
                c->showPasswordToggle();
        }, nullptr));
    }
}

void SignUpScreen::refreshButton()
{
    if (!_controller || !_register)
        return;
    // Without the acceptance the button has no action, so it is disabled.
    _register->setAction(_controller->legalAccepted ? _submit : std::function<void()>());
    _register->setLoading(_controller->isSubmitting);
}

void SignUpScreen::restyle()
{
    const KitPalette palette = KitPalette::current();
    // The size set in labelWithHint() is 18 by 18, so a radius of 9 makes the badge a circle. The
    // hover colour is written with HexArgb because plain name() would drop its transparency.
    const QString badge = QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 9px; color: %1;"
                                         " background: transparent; font-size: 11px; font-weight: 600; padding: 0; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(palette.primary.name(), kitWithAlpha(palette.primary, 36).name(QColor::HexArgb));
    for (QToolButton *b : {_emailHint, _passwordHint})
        if (b)
            b->setStyleSheet(badge);
    if (_legal)
        _legal->restyle();
    // Rebuilds the eye toggles as well, so they are made after the theme change and not left over
    // from before it.
    refreshForm();
}

#include "moc_sign_up_screen.cpp"
