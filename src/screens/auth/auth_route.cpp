/*
 * Reads and writes the query part of route names, and finds the route a page under construction
 * belongs to.
 */
#include "screens/auth/auth_route.h"

#include "app/navigation/navigation_service.h"

#include <QUrl>
#include <QUrlQuery>

// A parameter that is present but blank, as in "/auth/login?email=", gives an empty string rather
// than nullopt, so callers check for both.
std::optional<QString> AuthRoute::queryParam(const QString &route, const QString &name)
{
    const qsizetype q = route.indexOf(QLatin1Char('?'));
    if (q < 0)
        return std::nullopt;
    const QUrlQuery query(route.mid(q + 1));
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

// `path` must not carry a query yet, since "?" is added unconditionally. A value "a&b" becomes
// "a%26b" and stays one parameter.
QString AuthRoute::withParam(const QString &path, const QString &name, const QString &value)
{
    return path + QLatin1Char('?') + name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString AuthRoute::currentPageRoute()
{
    NavigationService *nav = NavigationService::instance();
    if (nav == nullptr)
        return {};
    const QString building = nav->buildingRoute();
    return building.isEmpty() ? nav->currentRoute() : building;
}
