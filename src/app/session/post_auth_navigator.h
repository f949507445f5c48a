#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <optional>

// Opens the landing page after a sign-in and remembers, per user, the last
// page worth returning to ("last_app_route_" + user id).
class PostAuthNavigator {
public:
    static PostAuthNavigator &instance();

    // An explicit route (not blank, not "/") is opened as given. Otherwise
    // a user who is not signed in is sent to the sign-in page; for a
    // signed-in user the role list is loaded when it is missing, and the
    // route chosen from the user's roles and remembered route is opened.
    // Nothing happens when that route is already the current one or no
    // navigator exists.
    QCoro::Task<void> openLanding(std::optional<QString> explicitNext = std::nullopt);

    // The landing of the home page: once a saved session being restored at
    // start-up has settled, as openLanding without an explicit route. (A
    // sign-in made by hand meanwhile lands at once, through openLanding.)
    QCoro::Task<void> openHomeLanding();

    // The restore of the saved session that start-up runs while the window
    // is already shown: the home page's landing waits for it, so it chooses
    // from the restored roles and not from the bare stored signed-in flag.
    void setSessionRestore(QFuture<void> restore) { _sessionRestore = std::move(restore); }

    // Stores the route as the signed-in user's last route when it is worth
    // remembering and the user's id is known; otherwise does nothing.
    QCoro::Task<void> rememberRoute(std::optional<QString> route);

private:
    PostAuthNavigator() = default;
    static void goTo(const QString &route);

    std::optional<QFuture<void>> _sessionRestore;
};
