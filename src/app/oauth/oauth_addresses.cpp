#include "app/oauth/oauth_addresses.h"

#include "app/url_service.h"

QString oauthRedirectUri(const QString &provider)
{
    QString origin = UrlService::webOrigin();
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin + QStringLiteral("/app/auth/oauth") + QLatin1Char('/') + provider.trimmed().toLower();
}

QString oauthDesktopCallbackRoute(const QString &provider, const QUrl &address)
{
    QString route = QStringLiteral("/auth/oauth/") + provider.trimmed().toLower();
    const QString query = address.query(QUrl::FullyEncoded).trimmed();
    if (!query.isEmpty())
        route += QLatin1Char('?') + query;
    return route;
}
