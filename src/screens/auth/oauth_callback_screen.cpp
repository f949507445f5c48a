/*
 * Builds the page shown while a provider sign-in completes and draws it from the controller's
 * flags. The constructor creates the widgets, registers the controller and subscribes views for
 * the whole page, the continue button and the checkbox. Presses and ticks go to the controller,
 * and the views read its fields back. The destructor removes the controller under the tag it was
 * registered with, for example "morlan_oauth_vk" for the provider "vk".
 */
#include "screens/auth/oauth_callback_screen.h"

#include "core/i18n/text_keys.h"
#include "app/controller_registry.h"
#include "screens/auth/auth_layout.h"
#include "screens/auth/auth_page_parts.h"
#include "screens/auth/legal_acceptance_row.h"
#include "core/utils/detach_task.h"
#include "ui/kit/form_primary_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text.h"

#include <QLabel>
#include <QVBoxLayout>

OAuthCallbackScreen::OAuthCallbackScreen(const QString &provider, const QString &route, QWidget *parent)
    : QWidget(parent)
    , _tag(OAuthCallbackController::tagFor(provider))
{
    setObjectName(QStringLiteral("OAuthCallbackScreen"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(AuthPageParts::title(TR_KEY("oauth_continue_title"), content));

    auto *ring = new KitProgressRing(32, 3, content);
    ring->setColor(KitPalette::current().primary);
    _progress = ring;
    _progress->setObjectName(QStringLiteral("OAuthProgress"));
    column->addWidget(_progress, 0, Qt::AlignHCenter);

    _error = new QLabel(content);
    _error->setObjectName(QStringLiteral("OAuthError"));
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignHCenter);
    // Plain text keeps markup in a message from being rendered: "<b>" shows as typed.
    _error->setTextFormat(Qt::PlainText);
    column->addWidget(_error);

    _legal = new LegalAcceptanceRow(content);
    column->addWidget(_legal);

    // The controller starts the completion as soon as it is registered, so
    // every part it redraws exists by then.
    _controller = ControllerRegistry::instance().put(new OAuthCallbackController(provider, route), _tag);
    // The callbacks hold a guarded pointer, so a press after the controller is gone does nothing.
    QPointer<OAuthCallbackController> c = _controller;
    _back = AuthPageParts::primaryButton(
        TR_KEY("back_to_log_in"),
        [c] {
            if (c)
                c->goToLogin();
        },
        content);
    _back->setObjectName(QStringLiteral("BackToLogin"));
    column->addWidget(_back);
    // Kept as a member because refreshButton() takes the action off the button and gives it back.
    _submit = AuthPageParts::runOnPress(c, &OAuthCallbackController::submitLegal);
    _continue = AuthPageParts::primaryButton(TR_KEY("oauth_continue"), _submit, content);
    _continue->setObjectName(QStringLiteral("ContinueButton"));
    column->addWidget(_continue);

    connect(_legal, &LegalAcceptanceRow::toggled, this, [c](bool checked) {
        if (c)
            c->toggleLegal(checked);
    });

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(content, this));

    if (c) {
        c->addView(this, [this] { refresh(); });
        c->addView(this, [this] { refreshButton(); }, QStringLiteral("continue-btn"));
        c->addView(this, [this] {
            if (_controller)
                _legal->setChecked(_controller->legalAccepted);
        }, QStringLiteral("legal"));
    }
    // Draws the first state, including whatever the controller changed before the views above were
    // added.
    refresh();
}

OAuthCallbackScreen::~OAuthCallbackScreen()
{
    AuthPageParts::removeOwnController(_controller, _tag);
}

void OAuthCallbackScreen::refresh()
{
    if (!_controller)
        return;
    const OAuthCallbackController &c = *_controller;
    const KitPalette palette = KitPalette::current();
    // The legal step takes the page over: while needsLegal is set, the ring, the error and the
    // back button are hidden and the checkbox row and continue button show. With needsLegal false,
    // isLoading shows the ring and a set errorText shows the error with the way back.
    _progress->setVisible(c.isLoading && !c.needsLegal);
    const bool failed = c.errorText.has_value() && !c.needsLegal;
    _error->setVisible(failed);
    _error->setText(c.errorText.value_or(QString()));
    _error->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(palette.onSurface.name()));
    _back->setVisible(failed);
    _legal->setVisible(c.needsLegal);
    _legal->setChecked(c.legalAccepted);
    _legal->restyle();
    _continue->setVisible(c.needsLegal);
    refreshButton();
}

void OAuthCallbackScreen::refreshButton()
{
    if (!_controller)
        return;
    const OAuthCallbackController &c = *_controller;
    // An empty action stands for "not available". With the box ticked and a request running, the
    // button has no action and shows as loading; once isLoading drops, the same tick gives it
    // _submit again.
    _continue->setAction(!c.isLoading && c.legalAccepted ? _submit : std::function<void()>());
    _continue->setLoading(c.needsLegal && c.isLoading);
}

#include "moc_oauth_callback_screen.cpp"
