#pragma once

#include "app/navigation/route_guard.h"
#include "shell/page_route_info.h"

#include <QList>

// Turns a route's guard kinds into the navigator's guards. The role-bit
// lists are resolved now, from the role list known at this moment or from
// the fallbacks.
class PageRouteGuards {
public:
    static QList<RouteGuard> build(const QList<RouteGuardKind>& kinds);
    // The guards of a named route, or nullptr for a name not in the table;
    // built once, when first asked.
    static const QList<RouteGuard>* forRoute(const QString& route);
    // Builds every route's guards again (after the role list changed).
    static void rebuild();
};
