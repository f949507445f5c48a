#pragma once

#include "app/navigation/route_guard.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Decides where a navigation to a route name ends: the guards of the
// requested route are asked in order, the first that refuses names the next
// route, whose guards are asked in turn. A chain that comes back to a route
// it already visited is a redirect loop and ends the navigation.
class RouteResolver {
public:
    // The guards of a known route, or nullptr for a name that is not in the
    // table.
    using GuardLookup = std::function<const QList<RouteGuard>*(const QString& route)>;

    struct Result {
        enum class Outcome { Resolved, UnknownRoute, RedirectLoop };
        Outcome outcome = Outcome::Resolved;
        QString route;     // the route to show (Resolved) or the one that failed
        QStringList chain; // every route asked, in order, ending with `route`

        bool ok() const { return outcome == Outcome::Resolved; }
    };

    static Result resolve(const QString& route, const GuardLookup& guardsOf);
};
