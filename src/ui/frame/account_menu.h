#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The top bar's account menu: a transparent layer over the whole window
// (a tap on it closes the menu) holding the menu at its place, 240 by 249,
// with five entries and the client version. It lives while it is shown;
// each tap on the account button makes a new one.
class AccountMenu : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> profile;
        std::function<void()> techSupport;
        std::function<void()> myIssues;
        std::function<void()> about;
        std::function<void()> logout;
    };

    // The size of one entry: its height, the room on its sides, the gap
    // between icon and text, and the icon's size.
    struct EntryMetrics {
        int height;
        int margin;
        int spacing;
        int iconSize;
    };

    // Adds the account entries to `column` of `panel`: profile, support,
    // my issues, about, a line, and signing out. A tap calls `close`, then
    // the entry's action.
    static void addEntries(QWidget* panel, QVBoxLayout* column, const Actions& actions, EntryMetrics metrics,
                           std::function<void()> close);

    // Opens the menu below `button` in its window's overlay; nullptr when
    // the button or the window has no size yet.
    static AccountMenu* open(QWidget* button, Actions actions);

    QWidget* panel() const { return _panel; }
    // Removes the menu; safe to call more than once.
    void dismiss();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    AccountMenu(QWidget* window, const QPoint& at, Actions actions);

    QWidget* _panel = nullptr;
    Actions _actions;
    bool _dismissed = false;
};
