#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class AccountMenu;
class CustomPopupMenu;
class GlyphButton;
class QHBoxLayout;
class QLabel;

// The 60-high bar across the top of the wide frame's content: the switch
// that condenses the navigation, the connected workspace's name, and on the
// right the theme switch, the language and notification menus and the
// account button with its menu.
class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent = nullptr);
    ~TopBar() override;

    bool condensedFlag() const { return _condensed; }
    GlyphButton* condenseSwitch() const { return _condenseSwitch; }
    GlyphButton* themeSwitch() const { return _themeSwitch; }
    QWidget* workspaceLabel() const { return _workspaceLabel; }
    QWidget* accountButton() const { return _accountButton; }
    CustomPopupMenu* languageMenu() const { return _languageMenu; }
    CustomPopupMenu* notificationsMenu() const { return _notificationsMenu; }
    AccountMenu* accountMenu() const { return _accountMenu.data(); }

    // The condense switch's tap.
    void leftBarCondensedToggle();
    // Opens the account menu below the account button.
    void openMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void rebuildAccountButton();

private:
    void rebuild();
    void rebuildWorkspaceLabel();

    bool _condensed = false;
    int _themeListener = 0;
    QHBoxLayout* _row = nullptr;
    GlyphButton* _condenseSwitch = nullptr;
    GlyphButton* _themeSwitch = nullptr;
    QWidget* _workspaceLabel = nullptr;
    QWidget* _accountButton = nullptr;
    QLabel* _accountName = nullptr;
    CustomPopupMenu* _languageMenu = nullptr;
    CustomPopupMenu* _notificationsMenu = nullptr;
    std::function<void()> _closeLanguageMenu;
    std::function<void()> _closeNotificationsMenu;
    QPointer<AccountMenu> _accountMenu;
    QPointer<QWidget> _watchedWindow;
};
