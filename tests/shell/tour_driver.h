#pragma once

// Drives the whole program as a user would: the real start-up, the frame
// and the route table against the local test service with the demo data,
// through the window's own widgets (fields, buttons, the left bar, dialogs).
//
//   TourDriver tour;                        // service seeded, client started
//   tour.signIn(tour.ownerEmail(), tour.ownerPassword());
//   tour.openRoute(RouteNames::wsUnits);    // through the left bar
//   tour.clickRowAction("unit_edit");       // a row action of the first row
//   tour.closeWindows(CloseBy::closeButton);
//
// Every wait has a limit and fails the test when it runs out.

#include "demo_seed.h"
#include "test_service.h"

#include "shell/my_app.h"
#include "shell_run.h"
#include "support/wait.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class GenericTable;
class QAbstractButton;

namespace tour {

enum class CloseBy { closeButton, escape };

class TourDriver {
public:
    TourDriver();
    ~TourDriver();

    testservice::TestService& service() { return m_service; }
    const testservice::DemoSeed& demo() const { return m_demo; }
    static QString ownerEmail();
    static QString memberEmail();
    static QString ownerPassword();
    static QString memberPassword();

    QWidget* window() const;
    QString route() const;
    // The page in front (the route's whole page with its frame).
    QWidget* page() const;

    // Processes events until `done` holds; false when `limitMs` ran out (a
    // limit a loaded two-core machine does not reach).
    static bool waitUntil(const std::function<bool()>& done, int limitMs = morlan::test::kWaitMs);
    // Processes events for a while (animations, debounces, replies).
    static void settle(int ms = 150);

    // Signs in through the sign-in page and waits for the first signed-in page.
    void signIn(const QString& email, const QString& password);
    // Signs out through the account menu and waits for the sign-in page.
    void signOut();
    // Opens the account menu and presses its entry of the text key `key`.
    void pressAccountMenuEntry(const QString& key);

    // The routes the left bar offers now, in its order.
    QStringList navigationRoutes() const;
    // Clicks the left bar's entry of `route` and waits until its page is in
    // front and has loaded.
    void openRoute(const QString& route);
    // Fails when the page in front shows nothing: no text, no table, no
    // field.
    void expectPageShowsSomething() const;
    // Every text the page in front shows, with the window's title: labels,
    // buttons, fields' hints, tool tips, the kit's painted texts, the
    // headers and the cells of its tables and trees; sorted, so two views
    // of one page compare whatever their order.
    QStringList pageTexts() const;
    // True while the page in front shows a progress ring or a table that
    // loads (its first page, a next page, a reload, an operation, or a grid
    // about to ask for its rows).
    bool pageLoading() const;
    // The calls the client has sent and not had answered yet.
    static int clientCallsOut();
    // Waits until neither the client nor the service has a call out and the
    // page shows no load, for `quietMs` and until the events queued
    // meanwhile have been handled.
    [[nodiscard]] bool waitForQuiet(int quietMs = 300);
    // Waits for quiet as above, and fails there when it does not come,
    // naming what was awaited (`after`: what was done before the wait) and
    // what was still busy.
    void expectQuiet(const std::string& after);
    // What keeps the window from being quiet now, for the message of a
    // wait for quiet that gave up.
    std::string notQuietBecause();
    // How long a wait for quiet waits before it gives up.
    void setQuietLimit(int ms) { m_quietLimitMs = ms; }

    // The visible, enabled buttons of the page's content (not the frame's
    // bars), and the row actions of the first row of its table.
    QList<QPointer<QAbstractButton>> pageButtons() const;
    // Buttons and clickable cells (a pointing hand over them).
    QList<QPointer<QWidget>> firstRowActions() const;
    // The widget named `name` that the main window shows; null when none.
    QWidget* shownWidget(const QString& name) const;
    // The visible buttons named `name` anywhere in the window or a dialog.
    QAbstractButton* findButton(const QString& name) const;

    // The windows shown over the main window (dialogs, file dialogs).
    QList<QWidget*> openWindows() const;
    // The window shown over the main window that was not among `before`;
    // waits for one to open, null when none did.
    QWidget* newWindow(const QList<QWidget*>& before);
    // Clicks `button`; closes each window that opens (the dialogs a dialog
    // opens too), alternately by its close button and by Escape, and returns
    // how many were closed. A route left by the click is opened again.
    int clickAndCloseWhatOpens(QWidget* button);
    // Closes every window over the main window, newest first.
    int closeWindows(CloseBy how);

    // Clicks through every toolbar button and first-row action of the page
    // in front, closing what each opens; returns the windows closed.
    int exercisePage(const QStringList& skipNames = {});

    // Ticks row `row` of the page's table by a click on its check box;
    // false when the table has no such row or no check box.
    bool tickRow(int row);
    // Clicks the header's select-all check box; false when there is none.
    bool clickSelectAll();

    // Switches the interface language through the top bar's menu, or the
    // theme by its switch, and waits until the frame's top bar has been
    // built anew for it.
    void switchLanguage(const QString& code);
    void toggleTheme();

    // Connects to the workspace named `name` from the workspace list.
    void connectWorkspace(const QString& name);

    // A button is clicked, any other widget gets a mouse click at its centre.
    static void clickWidget(QWidget* widget);

private:
    static bool tableLoading(const GenericTable& table);
    // Waits until the top bar whose account button was `oldAccountButton`
    // has been built anew, and the page is quiet again.
    void frameRebuilt(const QPointer<QWidget>& oldAccountButton);

    testservice::TestService m_service;
    testservice::DemoSeed m_demo;
    std::unique_ptr<ShellRun> m_shell;
    CloseBy m_nextClose = CloseBy::closeButton;
    int m_quietLimitMs = morlan::test::kWaitMs;
};

} // namespace tour
