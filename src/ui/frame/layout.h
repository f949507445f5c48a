#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class CustomPopupMenu;
class LayoutController;
class LeftBar;
class LegalFooter;
class QScrollArea;
class RightBar;
class TopBar;

// The page frame of every signed-in screen. From 769 logical pixels wide
// it shows the wide arrangement (left navigation, top bar over the content,
// right settings drawer, legal footer); below that the narrow one (an app
// bar with the frame's actions, the navigation as a slide-in drawer,
// content, legal footer). Resizing across the limit moves the same content
// widget into the other arrangement, so the screen keeps its state.
class Layout : public QWidget {
    Q_OBJECT
public:
    // `scrollable`: the frame scrolls the content vertically; otherwise the
    // content gets the whole content area and scrolls by itself (tables).
    Layout(QWidget* child, QWidget* floatingActionButton = nullptr, bool scrollable = true, QWidget* parent = nullptr);
    ~Layout() override;

    bool isWide() const { return _wide; }
    LayoutController* controller() const { return _controller; }
    QWidget* child() const { return _child; }

    // Wide arrangement.
    LeftBar* leftBar() const { return _leftBar; }
    TopBar* topBar() const { return _topBar; }
    RightBar* rightBar() const { return _rightBar; }
    QWidget* contentArea() const { return _contentArea; }
    bool isEndDrawerOpen() const;
    void openEndDrawer();
    void closeEndDrawer();

    // Narrow arrangement.
    QWidget* appBar() const { return _appBar; }
    bool isDrawerOpen() const;
    void openDrawer();
    void closeDrawer();
    CustomPopupMenu* languageMenu() const { return _languageMenu; }
    CustomPopupMenu* notificationsMenu() const { return _notificationsMenu; }
    CustomPopupMenu* accountMenu() const { return _accountMenu; }

    LegalFooter* footer() const { return _footer; }
    QScrollArea* scrollArea() const { return _scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange(bool force);
    void buildWide();
    void buildNarrow();
    void placeWideContent();
    // The floating button at the bottom right of its parent, `area` large.
    void placeFab(const QSize& area);
    void placeOverlays();
    void onThemeChanged();
    QWidget* buildAccountMenuContent();

    QWidget* _child;
    QPointer<QWidget> _fab;
    bool _scrollable;
    bool _wide = true;
    bool _built = false;
    LayoutController* _controller;
    int _themeListener = 0;
    int _lastThemeMode = -1;
    QString _lastLanguage;

    QWidget* _arrangement = nullptr;
    QScrollArea* _scroll = nullptr;
    LegalFooter* _footer = nullptr;
    // wide
    LeftBar* _leftBar = nullptr;
    TopBar* _topBar = nullptr;
    QWidget* _contentArea = nullptr;
    RightBar* _rightBar = nullptr;
    QWidget* _endScrim = nullptr;
    QWidget* _edgeHandle = nullptr;
    int _dragStartX = -1;
    // narrow
    QWidget* _appBar = nullptr;
    QWidget* _drawer = nullptr;
    QWidget* _drawerScrim = nullptr;
    CustomPopupMenu* _languageMenu = nullptr;
    CustomPopupMenu* _notificationsMenu = nullptr;
    CustomPopupMenu* _accountMenu = nullptr;
    std::function<void()> _closeLanguage;
    std::function<void()> _closeAccount;
    std::function<void()> _closeNotifications;
    QPointer<QWidget> _watchedWindow;
};
