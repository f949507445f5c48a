/*
 * Carries out the landing rules: it gathers sign-in state, roles and the remembered route, lets
 * resolvePostAuthRoute choose, and replaces the navigation stack with the result. The home page's
 * entry adds only a wait for the session restore, so setSessionRestore has to be called before
 * openHomeLanding for that wait to happen.
 */
#include "app/session/post_auth_navigator.h"

#include "app/navigation/navigation_service.h"
#include "app/navigation/route_names.h"
#include "app/session/auth_service.h"
#include "app/session/post_auth_landing.h"
#include "core/storage/local_storage.h"
#include "app/system_info_service.h"
#include "app/acl_role_bits.h"

#include <QCoroFuture>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPostAuth, "morlan.auth.landing")

PostAuthNavigator &PostAuthNavigator::instance()
{
    static PostAuthNavigator navigator;
    return navigator;
}

void PostAuthNavigator::goTo(const QString &route)
{
    NavigationService *nav = NavigationService::instance();
    if (nav == nullptr || nav->currentRoute() == route)
        return;
    nav->replaceAllNamed(route);
}

QCoro::Task<void> PostAuthNavigator::openLanding(std::optional<QString> explicitNext)
{
    if (explicitNext) {
        const QString next = explicitNext->trimmed();
        // A blank route or "/" names no real target, so the choice falls through to the user's
        // state.
        if (!next.isEmpty() && next != QLatin1String("/")) {
            goTo(next);
            co_return;
        }
    }
    AuthService &auth = AuthService::instance();
    if (!auth.isSignedIn()) {
        // The saved session was refused or there was none.
        goTo(RouteNames::login);
        co_return;
    }
    // The checks below are synchronous and cannot wait for the role list, so it is requested
    // first.
    if (!SystemInfoService::instance().hasAclInfo())
        co_await auth.getAclInfo();
    const bool user = auth.hasPermissionSync(AclRoleBits::user());
    const bool privileged = auth.hasPermissionsAnySync(AclRoleBits::privileged());
    const std::optional<QString> remembered = LocalStorage::getLastAppRoute(auth.userId());
    const QString route = resolvePostAuthRoute(privileged, user, remembered);
    qCDebug(lcPostAuth) << "landing on" << route;
    goTo(route);
}

QCoro::Task<void> PostAuthNavigator::openHomeLanding()
{
    if (_sessionRestore && !_sessionRestore->isFinished()) {
        // Copied before suspending, because setSessionRestore may replace the member while this
        // coroutine waits.
        const QFuture<void> restore = *_sessionRestore;
        co_await restore;
    }
    co_await openLanding();
}

QCoro::Task<void> PostAuthNavigator::rememberRoute(std::optional<QString> route)
{
    if (!route || !shouldRememberAppRoute(*route))
        co_return;
    // Read before the write suspends, so the route is filed under the user of this moment.
    const std::optional<QString> userId = AuthService::instance().userId();
    if (!userId || userId->isEmpty())
        co_return;
    // A failed write costs only the remembered page; it is logged and not passed on to the caller.
    try {
        co_await LocalStorage::setLastAppRoute(normalizeAppRoute(*route), userId);
    } catch (const std::exception &e) {
        qCWarning(lcPostAuth) << "last route not stored:" << e.what();
    }
}
