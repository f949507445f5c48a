#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Opens the landing page after a sign-in and remembers, per user, the last
// page worth returning to ("last_app_route_" + user id).
class PostAuthNavigator {
public:
    static PostAuthNavigator &instance();

    // An explicit route (not blank, not "/") is opened as given. Otherwise
    // the role list is loaded when it is missing, and the route chosen from
    // the user's roles and remembered route is opened. Nothing happens when
    // that route is already the current one or no navigator exists.
    QCoro::Task<void> openLanding(std::optional<QString> explicitNext = std::nullopt);

    // Stores the route as the signed-in user's last route when it is worth
    // remembering and the user's id is known; otherwise does nothing.
    QCoro::Task<void> rememberRoute(std::optional<QString> route);

private:
    PostAuthNavigator() = default;
    static void goTo(const QString &route);
};
