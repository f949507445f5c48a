/*
 * Builds the sign-in page's widgets and ties them to a LoginController that the constructor puts
 * into ControllerRegistry under its tag. State lives in the controller: the refresh functions copy
 * it into the widgets when the registered view callbacks run, and user actions go back through
 * callbacks that hold a guarded pointer. The controller has to exist before the fields are built,
 * because the form and both text fields work on its validator. The destructor undoes this in
 * reverse, letting go of the form before the controller.
 */
#include "screens/auth/login_screen.h"

#include "core/i18n/text_keys.h"
#include "app/controller_registry.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_page_parts.h"
#include "screens/auth/login_controller.h"
#include "screens/auth/oauth_brand_chip.h"
#include "core/utils/detach_task.h"
#include "ui/frame/shell_text.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/form_text_action_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_rich_label.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/morlan_text_field.h"
#include "ui/kit/my_form.h"
#include "ui/kit/my_text.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The colour is fixed in the style sheet at creation, so a line keeps its old colour after a theme
// change unless it is also put into _dividers, which restyle() goes through.
QFrame *dividerLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(KitPalette::current().divider.name()));
    return line;
}

} // namespace

LoginScreen::LoginScreen(const QString &route, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
    // _controller is a QPointer, so it turns null by itself if the controller is destroyed before
    // the page. That is why later uses test it first.
    _controller = ControllerRegistry::instance().put(new LoginController(route), LoginController::tag);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    column->addWidget(AuthPageParts::title(TR_KEY("morlan_login_title"), content));
    column->addWidget(buildFields(content));

    // The callbacks below capture this guarded copy instead of the page, and do nothing once the
    // controller is gone.
    QPointer<LoginController> c = _controller;
    _loginButton = AuthPageParts::primaryButton(
        QStringLiteral("login"),
        AuthPageParts::runOnPress(c, &LoginController::onLogin),
        content);
    _loginButton->setObjectName(QStringLiteral("LoginButton"));
    column->addWidget(_loginButton);

    auto *orRow = new QHBoxLayout;
    orRow->setSpacing(12);
    // Both lines get stretch 1 and the text none, so they share the free width equally and the
    // text stays in the middle.
    _dividers << dividerLine(content);
    orRow->addWidget(_dividers.last(), 1);
    auto *orText = new MyText(TR_KEY("oauth_or"), MyTextType::bodySmall, content);
    orText->setMuted(true);
    orRow->addWidget(orText);
    _dividers << dividerLine(content);
    orRow->addWidget(_dividers.last(), 1);
    column->addLayout(orRow);

    // Makes one click callback per provider name. The coroutine lambda has no captures and takes
    // its values as parameters: parameters are copied into the coroutine frame, while captures
    // would die with the temporary lambda at the first suspension.
    auto oauth = [c](const QString &provider) {
        return [c, provider] {
            if (c)
                detachTask([](auto c, auto provider) -> QCoro::Task<> {
                    if (c)
                        co_await c->startOAuth(provider);
                }(c, provider));
        };
    };
    column->addWidget(new OAuthYandexLoginButton(oauth(QStringLiteral("yandex")), content));
    column->addWidget(new OAuthVkLoginButton(oauth(QStringLiteral("vk")), content));

    auto *registerLink = AuthPageParts::textButton(
        TR_KEY("i_haven_t_account"),
        [c] {
            if (c)
                c->goToRegisterScreen();
        },
        content);
    registerLink->setObjectName(QStringLiteral("RegisterLink"));
    column->addWidget(registerLink, 0, Qt::AlignHCenter);
    _legal = _buildLegalLinks(content);
    column->addWidget(_legal);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    _layout = new AuthLayout(content, this);
    page->addWidget(_layout);

    if (_controller) {
        // The views are registered after the widgets are built. The ids let the controller refresh
        // the form or the button alone; the third view has no id and redoes the colours.
        _controller->addView(this, [this] { refreshForm(); }, QStringLiteral("form"));
        _controller->addView(this, [this] { refreshButton(); }, QStringLiteral("login-btn"));
        // Theme and language changes.
        _controller->addView(this, [this] { restyle(); });
    }
    // Brings the new widgets to the controller's present state. restyle() ends with refreshForm(),
    // so only the button needs a call of its own.
    restyle();
    refreshButton();
}

LoginScreen::~LoginScreen()
{
    // The form points at formValidator, a member of the controller, but as a child widget it is
    // destroyed only later, by the QWidget base. It must therefore be detached while the
    // controller is still there.
    if (_form)
        _form->detach();
    AuthPageParts::removeOwnController(_controller, LoginController::tag);
}

// Without a controller this returns an empty form, and _email, _password and _remember stay null;
// showEvent(), restyle() and refreshForm() test for that.
QWidget *LoginScreen::buildFields(QWidget *parent)
{
    QPointer<LoginController> c = _controller;
    // The form gets the same submit callback as the login button, so both lead to onLogin().
    _form = new MyForm(c ? &c->formValidator : nullptr,
                       AuthPageParts::runOnPress(c, &LoginController::onLogin),
                       parent);
    auto *column = new QVBoxLayout(_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!c)
        return _form;
    MyFormValidator &v = c->formValidator;

    column->addWidget(AuthPageParts::label(QStringLiteral("email_address"), _form));
    MorlanTextField::Options emailOptions;
    emailOptions.hint = QStringLiteral("email_address");
    // The text controller and the validation are looked up by the same key. The two must match, or
    // the field would show the text of one entry and the rule of another.
    _email = new MorlanTextField(v.getController(QStringLiteral("email")), v.getValidation(QStringLiteral("email")),
                                 emailOptions, _form);
    _email->setObjectName(QStringLiteral("EmailField"));
    column->addWidget(_email);
    _form->addField(_email);

    column->addSpacing(4);
    column->addWidget(AuthPageParts::label(QStringLiteral("password"), _form));
    MorlanTextField::Options passwordOptions;
    passwordOptions.hint = QStringLiteral("password");
    // Hidden from the start; refreshForm() then sets the real state from rememberMe and
    // obscurePassword.
    passwordOptions.obscureText = true;
    _password = new MorlanTextField(v.getController(QStringLiteral("password")),
                                    v.getValidation(QStringLiteral("password")), passwordOptions, _form);
    _password->setObjectName(QStringLiteral("PasswordField"));
    column->addWidget(_password);
    _form->addField(_password);

    auto *row = new QHBoxLayout;
    row->addWidget(_buildRememberRow(_form));
    row->addStretch(1);
    auto *forgot = AuthPageParts::textButton(
        QStringLiteral("forgot_password"),
        [c] {
            if (c)
                c->gotoForgotPasswordScreen();
        },
        _form);
    forgot->setObjectName(QStringLiteral("ForgotPasswordLink"));
    row->addWidget(forgot);
    column->addLayout(row);
    return _form;
}

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears, so the flag keeps a later one from
    // pulling the focus away from where the user left it.
    if (_focusPlaced || _email == nullptr || _password == nullptr)
        return;
    _focusPlaced = true;
    MorlanTextField *first = _email->lineEdit()->text().trimmed().isEmpty() ? _email : _password;
    first->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QWidget *LoginScreen::_buildRememberRow(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    _remember = new QCheckBox(box);
    _remember->setObjectName(QStringLiteral("RememberMe"));
    row->addWidget(_remember);
    auto *text = new MyText(TR_KEY("remember_me"), MyTextType::bodyMedium, box);
    text->setCursor(Qt::PointingHandCursor);
    row->addWidget(text);

    QPointer<LoginController> c = _controller;
    // Uses clicked, not toggled: refreshForm() calls setChecked(), which emits toggled but not
    // clicked, so writing the controller's value back does not start toggleRememberMe() again.
    connect(_remember, &QCheckBox::clicked, this, [c](bool checked) {
        if (c)
            detachTask([](auto c, auto checked) -> QCoro::Task<> {
                if (c)
                    co_await c->toggleRememberMe(checked);
            }(c, checked));
    });
    // Tapping the text beside the box toggles it too.
    struct TextTap : QObject {
        std::function<void()> onTap;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonRelease) {
                onTap();
                // Returning true ends the event here, so the label itself does not handle the
                // release.
                return true;
            }
            return false;
        }
    };
    auto *tap = new TextTap;
    // The filter belongs to the label it watches and is destroyed with it.
    tap->setParent(text);
    tap->onTap = [this] {
        if (_remember)
            _remember->click();
    };
    text->installEventFilter(tap);
    return box;
}

// Leaves the label empty: the text contains colours, so restyle() sets it, on the first call and
// after each change.
QLabel *LoginScreen::_buildLegalLinks(QWidget *parent)
{
    auto *label = new KitRichLabel(parent);
    label->setObjectName(QStringLiteral("LegalLinks"));
    label->setAlignment(Qt::AlignHCenter);
    connect(label, &QLabel::linkActivated, label, [](const QString &target) { ShellText::openUrl(target); });
    return label;
}

void LoginScreen::restyle()
{
    const KitPalette palette = KitPalette::current();
    for (QWidget *line : std::as_const(_dividers))
        line->setStyleSheet(QStringLiteral("background: %1;").arg(palette.divider.name()));
    if (_legal) {
        // The HTML is built from the palette, so a theme change needs new text and not just a new
        // style sheet.
        _legal->setText(AuthPageParts::legalLinksHtml(TR_KEY("legal_view_prefix"), palette));
        _legal->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent;")
                                  .arg(palette.onSurface.name()));
    }
    if (_remember)
        _remember->setStyleSheet(AuthPageParts::checkBoxStyle(palette));
    refreshForm();
}

// Copies rememberMe and obscurePassword into the check box, the password field and its eye button.
// With rememberMe true and obscurePassword false the field is still hidden and has no eye; once
// rememberMe is false, obscurePassword decides again.
void LoginScreen::refreshForm()
{
    // Testing _password covers _remember as well, since buildFields() sets both or neither.
    if (!_controller || !_password)
        return;
    _remember->setChecked(_controller->rememberMe);
    // While the password is remembered it cannot be shown.
    _password->setObscureText(_controller->rememberMe ? true : _controller->obscurePassword);
    if (_controller->rememberMe) {
        _password->setSuffix(nullptr);
    } else {
        QPointer<LoginController> c = _controller;
        // The toggle is made anew on each refresh, because its icon state is given at creation.
        _password->setSuffix(AuthPageParts::eyeToggle(_controller->obscurePassword, [c] {
            if (c)
                c->showPasswordToggle();
        }, nullptr));
    }
}

// Follows isLoggingIn alone; a change of isBusy does not alter this button.
void LoginScreen::refreshButton()
{
    if (_controller && _loginButton)
        _loginButton->setLoading(_controller->isLoggingIn);
}

#include "moc_login_screen.cpp"
