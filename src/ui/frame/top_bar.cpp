/*
 * Builds the top bar's row of controls and builds it again from scratch whenever the theme
 * settings change, the condense switch is tapped or the language menu calls back. Smaller changes
 * take a shorter path: a session change refills only the workspace label, and a user change only
 * the account name. Both refill methods also run inside rebuild(), right after it has created the
 * widgets they fill. Clicks on the account button and resizes of the surrounding window arrive
 * through eventFilter, which showEvent attaches to the window.
 */
#include "ui/frame/top_bar.h"

#include "app/frame_scheduler.h"
#include "app/frame/top_bar_actions_controller.h"
#include "app/session/workspace_session_service.h"
#include "core/i18n/language.h"
#include "core/storage/theme_customizer.h"
#include "ui/frame/deployment_info.h"
#include "ui/frame/shell_session.h"
#include "ui/frame/shell_text.h"
#include "ui/frame/account_menu.h"
#include "ui/frame/avatar_circle.h"
#include "ui/frame/frame_actions.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_icons.h"
#include "ui/frame/glyph_button.h"
#include "ui/frame/language_selector.h"
#include "ui/frame/svg_image.h"
#include "ui/kit/custom_popup_menu.h"
#include "ui/kit/overlay_veil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The face of the language menu: the flag image or, when flagPath gives no path for the language,
// its code in capitals, so that \"de\" would read \"DE\".
QWidget* flagButton(QWidget* parent)
{
    const QString code = ThemeCustomizer::instance().language.code();
    const QString path = LanguageSelector::flagPath(code);
    if (!path.isEmpty()) {
        return new SvgImage(path, QSize(24, 18), parent);
    }
    auto* label = new QLabel(code.toUpper(), parent);
    QFont f = label->font();
    f.setPixelSize(12);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::topBarForeground().name()));
    return label;
}

} // namespace

TopBar::TopBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TopBar"));
    setFixedHeight(60);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(16, 0, 20, 0);
    _row->setSpacing(0);

    // The callback captures this, so the id is kept for the destructor to remove the listener.
    _themeListener = ThemeCustomizer::addListener(this, [this](const ThemeCustomizer&, const ThemeCustomizer&) {
        rebuild();
    });
    connect(&WorkspaceSessionService::instance(), &WorkspaceSessionService::sessionChanged, this,
            &TopBar::rebuildWorkspaceLabel);
    if (QObject* notifier = ShellSession::userInfoNotifier()) {
        // The signal is known only as a string, so the string-based connect is used; it finds
        // rebuildAccountButton by name, which is why that method must stay declared as a slot.
        connect(notifier, ShellSession::userInfoSignal(), this, SLOT(rebuildAccountButton()));
    }
    // The actions observer: a visible filter is reset on the next turn.
    auto& actions = TopBarActionsController::ensure();
    connect(&actions, &TopBarActionsController::updated, this, [this](const QStringList&) {
        if (TopBarActionsController::ensure().filterVisible()) {
            // Deferred so that the flag does not change while the updated signal is still being
            // delivered.
            FrameScheduler::nextTurn(this, [] { TopBarActionsController::ensure().setFilterVisible(false); });
        }
    });
    rebuild();
}

void TopBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The bar may be shown again in the same window or moved to another one. The filter is
    // installed once per window and taken off the old one; the QPointer is null if that window has
    // already been destroyed.
    if (_watchedWindow != window()) {
        if (_watchedWindow) {
            _watchedWindow->removeEventFilter(this);
        }
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
}

TopBar::~TopBar()
{
    ThemeCustomizer::removeListener(_themeListener);
}

void TopBar::rebuild()
{
    // The menu was opened on the account button that is about to be replaced, so it is closed
    // first.
    if (_accountMenu) {
        _accountMenu->dismiss();
    }
    while (QLayoutItem* item = _row->takeAt(0)) {
        if (item->widget()) {
            // Deferred because rebuild() can run inside a click of one of these widgets, such as
            // the condense switch; deleting it now would destroy the sender during its own signal.
            // Spacings and the stretch have no widget, only the item freed below.
            item->widget()->deleteLater();
        }
        delete item;
    }
    _languageMenu = nullptr;
    _notificationsMenu = nullptr;

    _condenseSwitch = new GlyphButton(_condensed ? GlyphButton::Painter(&FrameShapes::forwardArrow)
                                                 : GlyphButton::Painter(&FrameShapes::menu),
                                      22, this);
    _condenseSwitch->setObjectName(QStringLiteral("CondenseSwitch"));
    connect(_condenseSwitch, &GlyphButton::clicked, this, &TopBar::leftBarCondensedToggle);
    _row->addWidget(_condenseSwitch);
    _row->addSpacing(16);

    _workspaceLabel = new QWidget(this);
    _workspaceLabel->setObjectName(QStringLiteral("WorkspaceLabel"));
    auto* wsRow = new QHBoxLayout(_workspaceLabel);
    wsRow->setContentsMargins(0, 0, 0, 0);
    wsRow->setSpacing(8);
    _row->addWidget(_workspaceLabel);
    rebuildWorkspaceLabel();
    _row->addStretch(1);

    _themeSwitch = new GlyphButton(FrameActions::themeIcon(), 20, this);
    _themeSwitch->setObjectName(QStringLiteral("ThemeSwitch"));
    connect(_themeSwitch, &GlyphButton::clicked, this, [] { FrameActions::toggleTheme(); });
    _row->addWidget(_themeSwitch);
    _row->addSpacing(24);

    // The address of _closeLanguageMenu goes along with the menu's placement values; eventFilter
    // calls that function when the window is resized.
    _languageMenu = FrameActions::languageMenu(flagButton(this), 140, 16, {this, -36, 20, &_closeLanguageMenu},
                                               [this] { rebuild(); }, this);
    _row->addWidget(_languageMenu);
    _row->addSpacing(24);

    _notificationsMenu = FrameActions::notificationsMenu(20, {this, -160, 21, &_closeNotificationsMenu}, this);
    _row->addWidget(_notificationsMenu);
    _row->addSpacing(24);

    _accountButton = new QWidget(this);
    _accountButton->setObjectName(QStringLiteral("AccountButton"));
    _accountButton->setCursor(Qt::PointingHandCursor);
    // A plain QWidget has no clicked signal, so the bar watches the button's mouse events itself.
    _accountButton->installEventFilter(this);
    auto* accRow = new QHBoxLayout(_accountButton);
    accRow->setContentsMargins(0, 0, 0, 0);
    accRow->setSpacing(8);
    auto* avatar = new AvatarCircle(_accountButton);
    // The avatar and the name let the mouse through, so that a click on either lands on the
    // account button, the object eventFilter compares with.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    accRow->addWidget(avatar);
    _accountName = new QLabel(_accountButton);
    _accountName->setTextFormat(Qt::PlainText); // the user's name as typed, never markup
    _accountName->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont nf = _accountName->font();
    nf.setWeight(QFont::DemiBold);
    _accountName->setFont(nf);
    accRow->addWidget(_accountName);
    _row->addWidget(_accountButton);
    rebuildAccountButton();
    update();
}

void TopBar::rebuildWorkspaceLabel()
{
    // The label exists only once rebuild() has created it.
    if (!_workspaceLabel) {
        return;
    }
    auto* lay = _workspaceLabel->layout();
    while (QLayoutItem* item = lay->takeAt(0)) {
        // Deleted at once, unlike in rebuild(): these are plain labels without a click handler
        // that could be running.
        delete item->widget();
        delete item;
    }
    const QString name = ShellSession::workspaceName();
    // A connected workspace without a name hides the label too, rather than leaving an icon with
    // no text.
    const bool show = ShellSession::workspaceConnected() && !name.isEmpty();
    _workspaceLabel->setVisible(show);
    if (!show) {
        return;
    }
    const QString style = QStringLiteral("color: %1;").arg(FrameColors::info().name());
    auto* icon = new QLabel(FrameIcons::glyph(0xE470), _workspaceLabel);
    icon->setFont(FrameIcons::font(20));
    icon->setStyleSheet(style);
    lay->addWidget(icon);
    auto* text = new QLabel(name, _workspaceLabel);
    text->setTextFormat(Qt::PlainText);
    text->setObjectName(QStringLiteral("WorkspaceName"));
    QFont f = text->font();
    f.setBold(true);
    text->setFont(f);
    text->setStyleSheet(style);
    lay->addWidget(text);
}

void TopBar::rebuildAccountButton()
{
    if (!_accountName) {
        return;
    }
    const QString name = ShellSession::displayName();
    _accountName->setText(name.isEmpty() ? ShellText::tr(DeploymentInfo::placeholderUserNameKey) : name);
    _accountName->setStyleSheet(QStringLiteral("color: %1;").arg(FrameColors::topBarForeground().name()));
}

void TopBar::leftBarCondensedToggle()
{
    ThemeCustomizer::toggleLeftBarCondensed();
    _condensed = !_condensed;
    // Needed even if the customizer's change has already caused a rebuild through the listener:
    // that one would have run before _condensed was flipped and drawn the old shape. The first tap
    // turns false into true, and so the menu shape into the forward arrow.
    rebuild();
}

void TopBar::openMenu()
{
    // At most one account menu stays open. The QPointer is null again once an earlier menu has
    // been destroyed.
    if (_accountMenu) {
        _accountMenu->dismiss();
    }
    _accountMenu = AccountMenu::open(_accountButton, FrameActions::accountActions(this));
}

bool TopBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _accountButton && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            openMenu();
            return true;
        }
    }
    // Not consumed: the resize goes on to the base class and then to the window itself.
    if (watched == _watchedWindow && event->type() == QEvent::Resize) {
        // Window metrics changed: the language menu closes, the others stay.
        if (_closeLanguageMenu) {
            _closeLanguageMenu();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TopBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor bg = FrameColors::topBarBackground();
    // 246 of 255 is about 96 % opaque, so a little of what lies behind shows through.
    bg.setAlpha(246);
    p.fillRect(rect(), bg);
    QColor line = FrameColors::border();
    p.setPen(line);
    // The last pixel row inside the bar: y = 59 at the fixed height of 60.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

#include "moc_top_bar.cpp"
