/*
 * Decides from route text and two role flags where a user lands and which routes may be
 * remembered. Each rule normalizes its input first, so raw routes with a query can be passed in,
 * and normalizing twice on the way through resolvePostAuthRoute does no harm.
 */
#include "app/session/post_auth_landing.h"

#include <QStringList>
#include <QUrl>

namespace {

// Open to privileged users only.
const QStringList &administrativeRoutes()
{
    static const QStringList routes{
        QStringLiteral("/app/contact/member_list"),
        QStringLiteral("/app/contact/org_list"),
        QStringLiteral("/app/admin/unit_list"),
        QStringLiteral("/app/admin/workspace_list"),
        QStringLiteral("/app/admin/tariffs"),
        QStringLiteral("/app/admin/issues"),
        QStringLiteral("/app/admin/broadcasts"),
        QStringLiteral("/app/admin/broadcast-templates"),
        QStringLiteral("/app/admin/inbox"),
    };
    return routes;
}

} // namespace

QString normalizeAppRoute(const QString &route)
{
    const QString trimmed = route.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Parsed as a URL to cut off query and fragment: "/app/admin/inbox?page=2#top" becomes
    // "/app/admin/inbox".
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return trimmed;
    // Text with no path, such as "?page=2", is returned trimmed but otherwise as it came.
    const QString path = url.path().trimmed();
    return path.isEmpty() ? trimmed : path;
}

bool shouldRememberAppRoute(const QString &route)
{
    const QString r = normalizeAppRoute(route);
    if (r.isEmpty() || r == QLatin1String("/"))
        return false;
    if (r.startsWith(QLatin1String("/auth/")) || r.startsWith(QLatin1String("/error/")))
        return false;
    return r.startsWith(QLatin1String("/app/"));
}

bool isWorkspaceSessionRoute(const QString &route)
{
    const QString r = normalizeAppRoute(route);
    // The slash in the prefix keeps a sibling such as "/app/wsx" from counting as a workspace
    // route.
    return r == QLatin1String("/app/ws") || r.startsWith(QLatin1String("/app/ws/"));
}

bool isRestorableHomeRoute(const QString &route, bool privileged)
{
    const QString r = normalizeAppRoute(route);
    if (!shouldRememberAppRoute(r) || isWorkspaceSessionRoute(r))
        return false;
    if (r == QLatin1String("/app/notifications/broadcast"))
        return false;
    return privileged || !administrativeRoutes().contains(r);
}

QString resolvePostAuthRoute(bool privileged, bool user, const std::optional<QString> &remembered)
{
    // The roles are applied again at sign-in, since they may have changed after the route was
    // stored. A remembered "/app/contact/org_list" with privileged false and user true is refused
    // and gives "/app/workspace/list".
    if (remembered && !remembered->trimmed().isEmpty() && isRestorableHomeRoute(*remembered, privileged))
        return normalizeAppRoute(*remembered);
    // Tested before `privileged`, so someone with both roles lands on the workspace list.
    if (user)
        return QStringLiteral("/app/workspace/list");
    if (privileged)
        return QStringLiteral("/app/contact/member_list");
    return QStringLiteral("/");
}
