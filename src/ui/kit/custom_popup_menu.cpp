/*
 * Opens and closes a menu that lives in the window's OverlayHost instead of under the button that
 * controls it. Releases of the left button, caught on the child by the event filter or on the
 * control itself, lead to toggle(), which alone reports to the visibility callback. open() records
 * the button's position, inserts veil and menu, and lets placeMenu() compute the geometry, again
 * after each resize of the host. close() undoes this and may be called in any state.
 */
#include "ui/kit/custom_popup_menu.h"

#include "ui/theme/app_theme.h"
#include "ui/kit/overlay_host.h"
#include "ui/kit/overlay_veil.h"
#include "ui/kit/popup_menu_layout.h"

#include <QHBoxLayout>
#include <QMouseEvent>

CustomPopupMenu::CustomPopupMenu(QWidget* child, VisibilityCallback onVisibility, MenuBuilder menuBuilder,
    CustomPopupMenuPlacement, double horizontalOffset, double verticalOffset, CreationCallback onCreated,
    QWidget* parent)
    : QWidget(parent)
    , _child(child)
    , _onVisibility(std::move(onVisibility))
    , _menuBuilder(std::move(menuBuilder))
    , _dx(horizontalOffset)
    , _dy(verticalOffset)
{
    setObjectName(QStringLiteral("popup-button"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_child) {
        layout->addWidget(_child);
        // Taps on the child, transparent parts included, reach the control.
        _child->installEventFilter(this);
    }
    if (onCreated) {
        // The owner may keep this function longer than the control exists, hence the guarded
        // pointer. It is handed over during construction, before the owner has the finished
        // object.
        onCreated([self = QPointer<CustomPopupMenu>(this)] {
            if (self) {
                self->close();
            }
        });
    }
}

CustomPopupMenu::~CustomPopupMenu()
{
    // Veil and menu belong to the overlay, not to this widget's children, so they would stay on
    // screen without this.
    close();
}

bool CustomPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _child && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && _child->rect().contains(me->position().toPoint())) {
            toggle();
            // Consuming the release keeps it from travelling on to mouseReleaseEvent, where a
            // second toggle would undo the first.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomPopupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        toggle();
    }
}

void CustomPopupMenu::toggle()
{
    if (_open) {
        close();
        if (_onVisibility) {
            _onVisibility(false);
        }
    } else {
        open();
        // open() can give up without a host, so true is reported only when the menu really opened.
        if (_open && _onVisibility) {
            _onVisibility(true);
        }
    }
}

void CustomPopupMenu::open()
{
    if (_open) {
        return;
    }
    OverlayHost* host = OverlayHost::of(this);
    if (host == nullptr) {
        host = OverlayHost::install(window());
    }
    if (host == nullptr || window() == this) {
        return;
    }
    _host = host;
    const QWidget* anchor = _child ? _child.data() : this;
    // Only this snapshot is used for placing, which is why a later move of the button has no
    // effect on an open menu.
    _buttonRect = QRect(anchor->mapTo(window(), QPoint(0, 0)), anchor->size());

    QColor veilColor = AppTheme::theme().colorScheme.onSurface;
    veilColor.setAlpha(12);
    auto* veil = new OverlayVeil(veilColor);
    connect(veil, &OverlayVeil::tapped, this, &CustomPopupMenu::close);

    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("popupMenuEntry"));
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // The builder runs on every opening, so it must return a new widget each time; null leaves the
    // frame empty.
    QWidget* content = _menuBuilder ? _menuBuilder() : nullptr;
    if (content != nullptr) {
        layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    _menuContent = content;

    host->insert(veil, true);
    host->insert(entry);
    _veilEntry = veil;
    _menuEntry = entry;
    connect(host, &OverlayHost::resized, this, &CustomPopupMenu::placeMenu);
    // placeMenu() returns early while the flag is false, so it must be set before the call.
    _open = true;
    placeMenu();
}

void CustomPopupMenu::close()
{
    if (_host) {
        // Each opening connects anew; without this, reopening would stack up connections and place
        // the menu several times per resize.
        disconnect(_host, &OverlayHost::resized, this, &CustomPopupMenu::placeMenu);
        if (_menuEntry) {
            _host->remove(_menuEntry);
        }
        if (_veilEntry) {
            _host->remove(_veilEntry);
        }
    }
    // Cleared explicitly so that menuEntry() and veilEntry() give null at once, whenever the
    // widgets themselves are destroyed.
    _menuEntry = nullptr;
    _veilEntry = nullptr;
    _menuContent = nullptr;
    _open = false;
}

void CustomPopupMenu::placeMenu()
{
    if (!_open || !_host || !_menuEntry) {
        return;
    }
    const QRectF room = PopupMenuLayout::room(QRectF(_buttonRect), QSizeF(_host->size()), QMarginsF(), _dx, _dy);
    // A content of a fixed width (the language and notification menus)
    // hints at its layout's size, which may be narrower: the limits hold.
    const QSize preferred = _menuContent ? _menuContent->sizeHint()
                                               .expandedTo(_menuContent->minimumSize())
                                               .boundedTo(_menuContent->maximumSize())
                                         : QSize(0, 0);
    // Rounds outwards so no fraction of the content is cut: from x 10.4 to 110.6 becomes 10 to
    // 111, a width of 101. The intersection then keeps the menu inside the host.
    const QRect rect = PopupMenuLayout::place(room, QSizeF(preferred)).toAlignedRect() & _host->rect();
    _menuEntry->setGeometry(rect);
}

#include "moc_custom_popup_menu.cpp"
