/*
 * Keeps a process-wide map from route name to ready guards, filled from the route table on first
 * use and replaced as a whole by rebuild(). Role bits are fixed when a guard is built, so a
 * changed role list shows only after a rebuild.
 */
#include "shell/page_route_guards.h"

#include "shell/acl_middleware.h"
#include "shell/auth_middleware.h"
#include "shell/workspace_session_middleware.h"
#include "app/acl_role_bits.h"

#include <QHash>

namespace {

QHash<QString, QList<RouteGuard>>& cache()
{
    static QHash<QString, QList<RouteGuard>> c;
    return c;
}

} // namespace

QList<RouteGuard> PageRouteGuards::build(const QList<RouteGuardKind>& kinds)
{
    QList<RouteGuard> out;
    for (const auto kind : kinds) {
        switch (kind) {
        case RouteGuardKind::Auth:
            out.append([m = AuthMiddleware()](const QString& r) { return m.redirect(r); });
            break;
        case RouteGuardKind::AclPrivileged:
            out.append([m = AclMiddleware({}, AclRoleBits::privileged())](const QString& r) { return m.redirect(r); });
            break;
        case RouteGuardKind::AclRoot:
            out.append([m = AclMiddleware({}, {AclRoleBits::root()})](const QString& r) { return m.redirect(r); });
            break;
        case RouteGuardKind::WorkspaceSession:
            out.append([m = WorkspaceSessionMiddleware()](const QString& r) { return m.redirect(r); });
            break;
        }
    }
    return out;
}

// A known route without guards, such as the login page, gives a pointer to an empty list, not
// nullptr. The pointer leads into the cache, so it must not be kept across a rebuild().
const QList<RouteGuard>* PageRouteGuards::forRoute(const QString& route)
{
    auto& c = cache();
    if (c.isEmpty()) {
        rebuild();
    }
    const auto it = c.constFind(route);
    return it == c.constEnd() ? nullptr : &it.value();
}

void PageRouteGuards::rebuild()
{
    auto& c = cache();
    c.clear();
    for (const auto& info : PageRouteInfo::table()) {
        c.insert(info.name, build(info.guards));
    }
}
