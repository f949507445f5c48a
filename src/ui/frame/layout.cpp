/*
 * Arranges a page inside the frame in one of two forms chosen by width: wide, with a left bar, a
 * top bar and a drawer at the right, or narrow, with an app bar and a navigation drawer. arrange()
 * takes the old form down and builds the new one, carrying the content and the floating button
 * over. placeOverlays() then positions the parts that lie outside the layouts. A resize rebuilds
 * only when the form changes, while a new theme or language forces it. eventFilter() looks after
 * the inner areas, the edge strip and the window.
 */
#include "ui/frame/layout.h"

#include "app/frame/frame_geometry.h"
#include "app/frame/layout_controller.h"
#include "app/frame/top_bar_actions_controller.h"
#include "core/i18n/language.h"
#include "core/storage/theme_customizer.h"
#include "ui/frame/avatar_circle.h"
#include "ui/frame/frame_actions.h"
#include "ui/frame/frame_colors.h"
#include "ui/frame/glyph_button.h"
#include "ui/frame/language_selector.h"
#include "ui/frame/left_bar.h"
#include "ui/frame/legal_footer.h"
#include "ui/frame/right_bar.h"
#include "ui/frame/svg_image.h"
#include "ui/frame/top_bar.h"
#include "ui/kit/custom_popup_menu.h"
#include "ui/kit/overlay_veil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDrawerWidth = 250;

// Makes a hidden layer for under a drawer, black at alpha 80 of 255, or about 31 percent. A press
// calls `onTap` and goes no further, because the handler leaves the event accepted.
QWidget* scrim(QWidget* parent, std::function<void()> onTap)
{
    class Scrim : public QWidget {
    public:
        Scrim(QWidget* p, std::function<void()> tap)
            : QWidget(p)
            , _tap(std::move(tap))
        {
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter(this).fillRect(rect(), QColor(0, 0, 0, 80));
        }
        void mousePressEvent(QMouseEvent*) override
        {
            if (_tap) {
                _tap();
            }
        }

    private:
        std::function<void()> _tap;
    };
    auto* s = new Scrim(parent, std::move(onTap));
    s->hide();
    return s;
}

// The frame's scroll view around `child`, which takes its minimum height
// before it is placed: no frame, no horizontal scrolling, and no fill of
// its own or of the child's, so the page shows through.
QScrollArea* contentScroll(QWidget* parent, QWidget* child)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("ContentScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The scroll view owns the content from here on, so arrange() has to take it out again before
    // the view is deleted.
    scroll->setWidget(child);
    // Must come after setWidget(), which switches the child's background fill on.
    child->setAutoFillBackground(false);
    return scroll;
}

// Shows a drawer over its scrim; false where the arrangement has none.
bool showDrawer(QWidget* drawer, QWidget* drawerScrim)
{
    // Each drawer exists in one form only, so a null pointer is normal here. A drawer that does
    // exist has its scrim too.
    if (!drawer) {
        return false;
    }
    drawerScrim->show();
    drawer->show();
    return true;
}

void hideDrawer(QWidget* drawer, QWidget* drawerScrim)
{
    if (drawer) {
        drawer->hide();
    }
    if (drawerScrim) {
        drawerScrim->hide();
    }
}

// Keeps an open drawer and its scrim above the rest.
void raiseOpenDrawer(QWidget* drawer, QWidget* drawerScrim)
{
    if (drawerScrim && drawerScrim->isVisible()) {
        // The scrim goes up first and the drawer second; the other way round the scrim would cover
        // the drawer and take its taps.
        drawerScrim->raise();
        drawer->raise();
    }
}

} // namespace

// Takes over both widgets as children. A null `child` is replaced by an empty widget, so the rest
// of the class uses `_child` without testing it, whereas `_fab` may stay null.
Layout::Layout(QWidget* child, QWidget* floatingActionButton, bool scrollable, QWidget* parent)
    : QWidget(parent)
    , _child(child ? child : new QWidget)
    , _fab(floatingActionButton)
    , _scrollable(scrollable)
    , _controller(new LayoutController(this))
{
    setObjectName(QStringLiteral("Layout"));
    _child->setParent(this);
    if (_fab) {
        _fab->setParent(this);
    }
    connect(_controller, &LayoutController::rebuildRequested, this, [this] { onThemeChanged(); });
    connect(_controller, &LayoutController::closeEndDrawerRequested, this, &Layout::closeEndDrawer);
    // Called after the connections are made, so that a request sent from it is heard.
    _controller->onReady();
    const auto& settings = ThemeCustomizer::instance();
    // The look is recorded here for onThemeChanged() to compare with at the next change.
    _lastThemeMode = static_cast<int>(settings.theme);
    _lastLanguage = settings.language.languageName;
    TopBarActionsController::ensure();
    arrange(true);
}

Layout::~Layout()
{
    // The controller is a child of this widget and still exists here; children are destroyed
    // later, by the base class.
    _controller->onClose();
}

// Tells a mere change of the navigation's width from a change of look. A new theme or language
// needs a full rebuild, since colours are written into style sheets and the bar's icon and flag
// are chosen while building. The narrow form has no `_leftBar`, so there every change rebuilds.
void Layout::onThemeChanged()
{
    const auto& settings = ThemeCustomizer::instance();
    const bool sameLook = static_cast<int>(settings.theme) == _lastThemeMode
        && settings.language.languageName == _lastLanguage;
    _lastThemeMode = static_cast<int>(settings.theme);
    _lastLanguage = settings.language.languageName;
    if (sameLook && _wide && _leftBar) {
        // Only the navigation's width changed: animate it.
        _leftBar->setCondensed(settings.leftBarCondensed);
        update();
        return;
    }
    arrange(true);
}

void Layout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(false);
    placeOverlays();
}

void Layout::arrange(bool force)
{
    // Before the first sizing the width can be 0; 1280 then stands in for the choice of form.
    const bool wide = FrameGeometry::isWide(width() > 0 ? width() : 1280);
    // Most resizes end here: the form is kept and the caller only repositions the overlays.
    if (_built && !force && wide == _wide) {
        return;
    }
    _wide = wide;
    // Keep the content and the button: take them out of the old arrangement.
    // The old scroll view lets go of the content first: until then its event
    // filter keeps fitting the content to its own (stale) viewport, and with
    // the new scroll view fitting it to the new one the two resize it back and
    // forth without end (the old arrangement is only deleted later).
    if (_scroll && _scroll->widget() == _child) {
        _scroll->takeWidget();
    }
    // The content must belong to the frame before the old arrangement goes, or it would be deleted
    // along with it. The same holds for the button below.
    _child->setParent(this);
    _child->hide();
    if (_fab) {
        _fab->setParent(this);
    }
    if (_arrangement) {
        // A rebuild can start from a click on a button inside this arrangement, such as the theme
        // switch, so deletion waits for the event loop. Hiding it at once keeps it from showing
        // beside the new one.
        _arrangement->hide();
        _arrangement->deleteLater();
        _arrangement = nullptr;
    }
    // These five are children of the frame, not of the arrangement, and have to be deleted
    // separately. Those the old form did not have are null, and deleting null does nothing.
    delete _endScrim;
    delete _rightBar;
    delete _edgeHandle;
    delete _drawerScrim;
    delete _drawer;
    _endScrim = nullptr;
    _rightBar = nullptr;
    _edgeHandle = nullptr;
    _drawerScrim = nullptr;
    _drawer = nullptr;
    // The members from here on point into the arrangement that is about to be deleted, so they are
    // cleared before the new form sets its own.
    _leftBar = nullptr;
    _topBar = nullptr;
    _contentArea = nullptr;
    _appBar = nullptr;
    _languageMenu = nullptr;
    _notificationsMenu = nullptr;
    _accountMenu = nullptr;
    _scroll = nullptr;
    _footer = nullptr;

    if (_wide) {
        buildWide();
    } else {
        buildNarrow();
    }
    _built = true;
    // The frame itself has no layout, so the arrangement gets its geometry by hand, here and in
    // placeOverlays().
    _arrangement->setGeometry(rect());
    _arrangement->show();
    _child->show();
    if (_fab) {
        _fab->show();
        _fab->raise();
    }
    placeOverlays();
}

void Layout::buildWide()
{
    const auto& settings = ThemeCustomizer::instance();
    _arrangement = new QWidget(this);
    _arrangement->setObjectName(QStringLiteral("WideArrangement"));
    auto* col = new QVBoxLayout(_arrangement);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* body = new QWidget(_arrangement);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _leftBar = new LeftBar(settings.leftBarCondensed, body);
    row->addWidget(_leftBar);
    _contentArea = new QWidget(body);
    _contentArea->setObjectName(QStringLiteral("ContentArea"));
    // The area has no layout: through this filter placeWideContent() runs at each of its resizes,
    // and its background is painted.
    _contentArea->installEventFilter(this);
    row->addWidget(_contentArea, 1);
    col->addWidget(body, 1);
    _footer = new LegalFooter(_arrangement);
    col->addWidget(_footer);

    // Undoes the minimum height that the narrow form may have set on the same widget.
    _child->setMinimumHeight(0);
    _scroll = contentScroll(_contentArea, _child);
    _scroll->setVerticalScrollBarPolicy(_scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    _topBar = new TopBar(_contentArea);
    if (_fab) {
        // As a child of an area without a layout, the button makes Qt send that area a
        // LayoutRequest when its size hint changes, and eventFilter() then places it anew.
        _fab->setParent(_contentArea);
    }

    // Made a child of the frame rather than of the arrangement, so that the open drawer can cover
    // the bars and the footer.
    _rightBar = new RightBar(this);
    _rightBar->hide();
    connect(_rightBar, &RightBar::closeRequested, this, &Layout::closeEndDrawer);
    _endScrim = scrim(this, [this] { closeEndDrawer(); });
    _edgeHandle = new QWidget(this);
    _edgeHandle->setObjectName(QStringLiteral("EndDrawerEdge"));
    _edgeHandle->installEventFilter(this);
    placeWideContent();
}

void Layout::placeWideContent()
{
    if (!_contentArea) {
        return;
    }
    const int w = _contentArea->width();
    const int h = _contentArea->height();
    const int top = static_cast<int>(FrameGeometry::topBarHeight + FrameGeometry::pageSpacing);
    const int bottom = static_cast<int>(FrameGeometry::pageSpacing);
    // Leaves one spacing below the top bar and one at the bottom. The lower limit of 0 matters
    // while the area is still smaller than these together.
    _scroll->setGeometry(0, top, w, std::max(0, h - top - bottom));
    _topBar->setGeometry(0, 0, w, static_cast<int>(FrameGeometry::topBarHeight));
    _topBar->raise();
    placeFab(QSize(w, h));
}

void Layout::placeFab(const QSize& area)
{
    if (_fab) {
        const QSize s = _fab->sizeHint();
        // Keeps 16 pixels from the right and bottom edges: in an area of 800 by 600, a button of
        // 120 by 40 is placed at 664, 544.
        _fab->setGeometry(area.width() - s.width() - 16, area.height() - s.height() - 16, s.width(), s.height());
        _fab->raise();
    }
}

void Layout::buildNarrow()
{
    _arrangement = new QWidget(this);
    _arrangement->setObjectName(QStringLiteral("NarrowArrangement"));
    auto* col = new QVBoxLayout(_arrangement);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    _appBar = new QWidget(_arrangement);
    _appBar->setObjectName(QStringLiteral("AppBar"));
    _appBar->setFixedHeight(56);
    _appBar->setAttribute(Qt::WA_StyledBackground);
    _appBar->setStyleSheet(QStringLiteral("#AppBar { background: %1; }").arg(FrameColors::pageBackground().name()));
    auto* bar = new QHBoxLayout(_appBar);
    bar->setContentsMargins(8, 0, 20, 0);
    bar->setSpacing(8);
    auto* drawerButton = new GlyphButton(GlyphButton::Painter(&FrameShapes::menu), 22, _appBar);
    drawerButton->setObjectName(QStringLiteral("DrawerButton"));
    connect(drawerButton, &GlyphButton::clicked, this, &Layout::openDrawer);
    bar->addWidget(drawerButton);
    bar->addStretch(1);

    auto* theme = new GlyphButton(FrameActions::themeIcon(), 18, _appBar);
    theme->setObjectName(QStringLiteral("ThemeSwitch"));
    connect(theme, &GlyphButton::clicked, this, [] { FrameActions::toggleTheme(); });
    bar->addWidget(theme);

    QPointer<Layout> self(this);
    QWidget* flag = nullptr;
    const QString code = ThemeCustomizer::instance().language.code();
    const QString flagPath = LanguageSelector::flagPath(code);
    if (!flagPath.isEmpty()) {
        flag = new SvgImage(flagPath, QSize(24, 18), _appBar);
    } else {
        auto* l = new QLabel(code.toUpper(), _appBar);
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(FrameColors::topBarForeground().name()));
        flag = l;
    }
    // The callback may hold a plain `this`, because languageMenu() calls it only while the owner,
    // this frame, lives. The rebuild is forced since the width, and with it the form, has not
    // changed.
    _languageMenu = FrameActions::languageMenu(flag, 125, 8, {this, -36, 0, &_closeLanguage}, [this] { arrange(true); },
                                               _appBar);
    bar->addWidget(_languageMenu);

    _notificationsMenu = FrameActions::notificationsMenu(18, {this, -210, 0, &_closeNotifications}, _appBar);
    bar->addWidget(_notificationsMenu);

    auto* avatar = new AvatarCircle(_appBar);
    // Leaves the tap to the popup menu around the avatar.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    // If the frame is gone, the content function returns an empty widget instead of null.
    _accountMenu = new CustomPopupMenu(
        avatar, {}, [self]() -> QWidget* { return self ? self->buildAccountMenuContent() : new QWidget; },
        CustomPopupMenuPlacement::bottom, -90, 4, [this](std::function<void()> close) { _closeAccount = close; },
        _appBar);
    _accountMenu->setObjectName(QStringLiteral("AccountMenu"));
    bar->addWidget(_accountMenu);
    col->addWidget(_appBar);

    // Content that scrolls by itself takes its natural height in landscape
    // (the whole page scrolls) and fills the viewport in portrait.
    const bool landscape = width() >= height();
    // With content that scrolls by itself and a size hint 900 high, a frame of 800 by 600 gives a
    // minimum of 900, so the page scrolls; at 600 by 800 the minimum is 0. An invalid hint of -1
    // also becomes 0.
    _child->setMinimumHeight(!_scrollable && landscape ? std::max(0, _child->sizeHint().height()) : 0);
    _scroll = contentScroll(_arrangement, _child);
    col->addWidget(_scroll, 1);
    if (_fab) {
        // Over the scrolling content at its bottom right, placed as the
        // scroll view is sized.
        _fab->setParent(_scroll);
        // Needed only for the button, which is placed again whenever the scroll view changes size.
        _scroll->installEventFilter(this);
    }
    _footer = new LegalFooter(_arrangement);
    col->addWidget(_footer);

    _drawerScrim = scrim(this, [this] { closeDrawer(); });
    // The drawer is the same navigation as in the wide form, never condensed here, and a child of
    // the frame so that it can cover the app bar.
    _drawer = new LeftBar(false, this);
    _drawer->setObjectName(QStringLiteral("NavigationDrawer"));
    _drawer->hide();
}

QWidget* Layout::buildAccountMenuContent()
{
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("NarrowAccountMenu"));
    menu->setFixedWidth(200);
    menu->setAttribute(Qt::WA_StyledBackground);
    const QColor fg = FrameColors::contentForeground();
    menu->setStyleSheet(QStringLiteral("#NarrowAccountMenu { background: %1; border-radius: 8px; border: 1px solid %2; }"
                                       "QPushButton { border: none; background: transparent; text-align: left; }"
                                       "QPushButton:hover { background: rgba(127,127,127,30); }"
                                       "QLabel { color: %3; background: transparent; }")
                            .arg(FrameColors::card().name(), FrameColors::border().name(), fg.name()));
    auto* col = new QVBoxLayout(menu);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(0);
    QPointer<Layout> self(this);
    // The close function is looked up at the tap, through the guarded pointer, because the popup
    // menu hands it over separately from this content.
    AccountMenu::addEntries(menu, col, FrameActions::accountActions(this),
                            {.height = 36, .margin = 8, .spacing = 8, .iconSize = 14}, [self] {
                                if (self && self->_closeAccount) {
                                    self->_closeAccount();
                                }
                            });
    return menu;
}

// Runs after each arrangement, each resize and each opening of a drawer. Every part is tested
// because either form has only some of them.
void Layout::placeOverlays()
{
    if (_arrangement) {
        _arrangement->setGeometry(rect());
    }
    if (_endScrim) {
        _endScrim->setGeometry(rect());
    }
    if (_rightBar) {
        _rightBar->setGeometry(width() - _rightBar->width(), 0, _rightBar->width(), height());
    }
    if (_edgeHandle) {
        // A strip 12 pixels wide along the right edge, from 1388 in a frame 1400 wide. It starts
        // 60 pixels down, which leaves the top corner's buttons clickable.
        _edgeHandle->setGeometry(width() - 12, 60, 12, std::max(0, height() - 60));
        _edgeHandle->raise();
    }
    if (_drawerScrim) {
        _drawerScrim->setGeometry(rect());
    }
    if (_drawer) {
        _drawer->setGeometry(0, 0, kDrawerWidth, height());
    }
    // Comes last, because the strip was just raised and an open drawer has to lie above it.
    raiseOpenDrawer(_rightBar, _endScrim);
    raiseOpenDrawer(_drawer, _drawerScrim);
}

bool Layout::isEndDrawerOpen() const
{
    return _rightBar && _rightBar->isVisible();
}

void Layout::openEndDrawer()
{
    if (showDrawer(_rightBar, _endScrim)) {
        // Placed after showing, since raiseOpenDrawer() acts only on a visible scrim.
        placeOverlays();
    }
}

void Layout::closeEndDrawer()
{
    // May be called in either form, for instance by the controller; without a right bar nothing
    // happens.
    hideDrawer(_rightBar, _endScrim);
}

bool Layout::isDrawerOpen() const
{
    return _drawer && _drawer->isVisible();
}

void Layout::openDrawer()
{
    if (showDrawer(_drawer, _drawerScrim)) {
        placeOverlays();
    }
}

void Layout::closeDrawer()
{
    hideDrawer(_drawer, _drawerScrim);
}

// Watches several widgets at once. Only the mouse events of the edge strip are consumed; the
// others are acted on and then passed along, so the watched widgets still handle them.
bool Layout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _contentArea && event->type() == QEvent::Resize) {
        placeWideContent();
    } else if (!_wide && _scroll && watched == _scroll && event->type() == QEvent::Resize) {
        placeFab(_scroll->size());
    } else if (_fab && watched == _fab->parentWidget() && event->type() == QEvent::LayoutRequest) {
        // The button asks for another size (its caption in a new language).
        placeFab(static_cast<QWidget*>(watched)->size());
    } else if (watched == _contentArea && event->type() == QEvent::Paint) {
        // Painted before the area's own paint event, which for a plain QWidget draws nothing over
        // it.
        QPainter p(_contentArea);
        p.fillRect(_contentArea->rect(), FrameColors::contentBackground());
    } else if (watched == _edgeHandle) {
        // A drag from the right window edge opens the settings drawer.
        if (event->type() == QEvent::MouseButtonPress) {
            // A start of -1 means that no drag is under way. Global positions are used for both
            // the start and the moves, so the two can be compared directly.
            _dragStartX = static_cast<int>(static_cast<QMouseEvent*>(event)->globalPosition().x());
            return true;
        }
        if (event->type() == QEvent::MouseMove && _dragStartX >= 0) {
            const int x = static_cast<int>(static_cast<QMouseEvent*>(event)->globalPosition().x());
            // Opens after more than 20 pixels to the left: from a press at 1395, the first
            // position that counts is 1374.
            if (_dragStartX - x > 20) {
                // Ends the drag, so further moves of the same press do not open the drawer again.
                _dragStartX = -1;
                openEndDrawer();
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            _dragStartX = -1;
            return true;
        }
    } else if (watched == _watchedWindow && event->type() == QEvent::Resize) {
        // Window metrics changed: the language and account menus close,
        // the notifications menu stays.
        if (_closeLanguage) {
            _closeLanguage();
        }
        if (_closeAccount) {
            _closeAccount();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Layout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _wide ? FrameColors::contentBackground() : FrameColors::pageBackground());
}

void Layout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame can be shown in another window later. The filter then moves along, so that resizes
    // of the former window no longer close the menus.
    if (_watchedWindow != window()) {
        // Follow the window this frame is shown in.
        if (_watchedWindow) {
            _watchedWindow->removeEventFilter(this);
        }
        _watchedWindow = window();
        // A frame that is its own window gets no filter on itself.
        if (_watchedWindow != this) {
            _watchedWindow->installEventFilter(this);
        }
    }
}

#include "moc_layout.cpp"
