#pragma once

#include <QString>
#include <QUrl>

// The service's return address of an OAuth provider: the web origin, then
// "/app/auth/oauth/" and the provider name trimmed and in lower case.
QString oauthRedirectUri(const QString &provider);

// The client route that completes an OAuth sign-in for the provider, with
// the query of the address the browser window finished at ("/auth/oauth/vk"
// or "/auth/oauth/vk?code=...&state=...").
QString oauthDesktopCallbackRoute(const QString &provider, const QUrl &address);
