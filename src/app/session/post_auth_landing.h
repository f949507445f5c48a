#pragma once

#include <QString>

#include <optional>

// The rules that choose where a user lands after signing in, and which
// routes are worth remembering as a user's last page. Pure functions over
// route names; PostAuthNavigator applies them.

// The route without query and fragment, trimmed.
QString normalizeAppRoute(const QString &route);

// A route under "/app/" (never "/", "/auth/..." or "/error/...").
bool shouldRememberAppRoute(const QString &route);

// "/app/ws" and every route below it: they need a connected workspace.
bool isWorkspaceSessionRoute(const QString &route);

// A remembered route that may be opened again at sign-in: not a workspace
// route, not the broadcast view, and an administrative route only for a
// privileged user.
bool isRestorableHomeRoute(const QString &route, bool privileged);

// The remembered route when it is restorable, else the workspace list for a
// user with the "user" role, else the member list for a privileged user,
// else "/".
QString resolvePostAuthRoute(bool privileged, bool user, const std::optional<QString> &remembered);
