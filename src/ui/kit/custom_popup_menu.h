#pragma once

#include "ui/kit/overlay_veil.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class OverlayHost;

enum class CustomPopupMenuPlacement { bottom };

// A button that opens a menu floating in the window's overlay just below
// it, over a faint veil that covers the rest of the window.
// - A tap on the button opens the menu (visibility callback: true) or, when
//   open, closes it (visibility callback: false).
// - A tap on the veil closes it without calling the visibility callback.
// - The menu is placed by PopupMenuLayout from the button's position taken
//   when it opened; it is placed again when the window is resized, but does
//   not follow the button.
// - The close function handed over by the creation callback closes an open
//   menu and does nothing otherwise; destroying the control closes it too.
class CustomPopupMenu : public QWidget {
    Q_OBJECT

public:
    using VisibilityCallback = std::function<void(bool open)>;
    using MenuBuilder = std::function<QWidget*()>;
    using CreationCallback = std::function<void(std::function<void()> close)>;

    CustomPopupMenu(QWidget* child, VisibilityCallback onVisibility, MenuBuilder menuBuilder,
        CustomPopupMenuPlacement placement = CustomPopupMenuPlacement::bottom, double horizontalOffset = 0,
        double verticalOffset = 0, CreationCallback onCreated = {}, QWidget* parent = nullptr);
    ~CustomPopupMenu() override;

    bool isOpen() const { return _open; }
    void open();
    void close();
    void toggle();

    QWidget* button() const { return _child; }
    // The menu's frame and the veil while open (tests, the page frame).
    QWidget* menuEntry() const { return _menuEntry.data(); }
    OverlayVeil* veilEntry() const { return _veilEntry.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeMenu();

    QPointer<QWidget> _child;
    VisibilityCallback _onVisibility;
    MenuBuilder _menuBuilder;
    double _dx;
    double _dy;
    bool _open = false;
    QRect _buttonRect; // window coordinates, taken when opening
    QPointer<OverlayHost> _host;
    QPointer<QWidget> _menuEntry;
    QPointer<OverlayVeil> _veilEntry;
    QPointer<QWidget> _menuContent;
};
