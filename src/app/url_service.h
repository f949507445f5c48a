#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Opens web and mail links outside the program.
//
// Links can come from texts the service sends (broadcasts), so only the
// schemes http, https, mailto and tel are opened; any other scheme is
// refused with a message and the call fails.
class UrlService {
public:
    // Opens the address that `_resolveUrl` makes of the text; true when it
    // was handed to the system.
    static QCoro::Task<bool> goToUrl(QString text);

    // The trimmed text as an address: empty gives the web origin; a text
    // without a scheme ("^[a-zA-Z][a-zA-Z0-9+.-]*:") is a path on the web
    // site ("/" put in front when missing). None when it cannot be parsed
    // (or a path is given and no origin is configured).
    static std::optional<QUrl> _resolveUrl(const QString& text);

    static bool isAllowedScheme(const QString& scheme);

    // The current route name when neither empty nor "/"; otherwise the
    // working directory's path with "morlan/web/" and "<app>/web/" removed.
    static QString getCurrentUrl();

    // The https origin of the service's web site (a setting of the build).
    static QString webOrigin();
    static void setWebOrigin(const QString& origin);

    // What hands an address to the system (QDesktopServices by default).
    using Opener = std::function<bool(const QUrl& url)>;
    static void setOpener(Opener opener);
    // What is told about a refused link (an error snackbar by default).
    using RefusalReporter = std::function<void(const QString& text)>;
    static void setRefusalReporter(RefusalReporter reporter);
};
