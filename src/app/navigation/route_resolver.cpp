/*
 * Follows a route through its guards' redirects until a name passes, is unknown or repeats,
 * recording the visited names in the result's chain.
 */
#include "app/navigation/route_resolver.h"

RouteResolver::Result RouteResolver::resolve(const QString& route, const GuardLookup& guardsOf)
{
    Result result;
    QString current = route;
    for (;;) {
        // Tested before the guards run again: /a to /b and back to /a ends with the chain /a, /b,
        // /a and the route /a.
        if (result.chain.contains(current)) {
            result.outcome = Result::Outcome::RedirectLoop;
            result.chain.append(current);
            result.route = current;
            return result;
        }
        result.chain.append(current);
        const QList<RouteGuard>* guards = guardsOf(current);
        if (guards == nullptr) {
            result.outcome = Result::Outcome::UnknownRoute;
            result.route = current;
            return result;
        }
        std::optional<QString> redirect;
        for (const RouteGuard& guard : *guards) {
            // Calling an empty std::function throws, so an empty guard is skipped and counts as
            // passed.
            if (guard) {
                redirect = guard(current);
                if (redirect) {
                    break;
                }
            }
        }
        if (!redirect) {
            result.outcome = Result::Outcome::Resolved;
            result.route = current;
            return result;
        }
        current = *redirect;
    }
}
