/*
 * Turns a text into an address and hands it to the system or reports a refusal. goToUrl resolves
 * the text first and then tests the scheme of the parsed address, so the test applies to exactly
 * what is opened. The origin, the opener and the reporter are settings shared by the whole
 * process.
 */
#include "app/url_service.h"

#include "app/navigation/navigation_service.h"
#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/messages/app_tooltip_notifier.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcUrl, "morlan.url")

namespace {

QString defaultOrigin()
{
    const QString site = QStringLiteral(MORLAN_SITE_ORIGIN).trimmed();
    if (!site.isEmpty()) {
        return site;
    }
    const QString host = QStringLiteral(MORLAN_SERVICE_HOST).trimmed();
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host;
}

struct Settings {
    QString origin = defaultOrigin();
    UrlService::Opener opener;
    UrlService::RefusalReporter reporter;
};

Settings& settings()
{
    // Built at first use, so the setters do not depend on the order in which static objects are
    // initialized.
    static Settings s;
    return s;
}

} // namespace

QString UrlService::webOrigin()
{
    return settings().origin;
}

void UrlService::setWebOrigin(const QString& origin)
{
    settings().origin = origin;
}

void UrlService::setOpener(Opener opener)
{
    settings().opener = std::move(opener);
}

void UrlService::setRefusalReporter(RefusalReporter reporter)
{
    settings().reporter = std::move(reporter);
}

bool UrlService::isAllowedScheme(const QString& scheme)
{
    const QString s = scheme.toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto")
        || s == QLatin1String("tel");
}

std::optional<QUrl> UrlService::_resolveUrl(const QString& text)
{
    static const QRegularExpression schemePattern(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    QString address = text.trimmed();
    if (address.isEmpty() || !schemePattern.match(address).hasMatch()) {
        const QString origin = webOrigin();
        if (origin.isEmpty()) {
            return std::nullopt;
        }
        if (!address.isEmpty() && !address.startsWith(QLatin1Char('/'))) {
            address.prepend(QLatin1Char('/'));
        }
        address = address.isEmpty() ? origin : origin + address;
    }
    // Strict mode rejects malformed text, where the tolerant mode would try to correct it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QCoro::Task<bool> UrlService::goToUrl(QString text)
{
    const std::optional<QUrl> url = _resolveUrl(text);
    if (!url) {
        // The text can be of any length, so the log takes its first 200 characters.
        qCWarning(lcUrl) << "not an address:" << text.left(200);
        co_return false;
    }
    if (!isAllowedScheme(url->scheme())) {
        qCWarning(lcUrl) << "refused to open an address with the scheme" << url->scheme();
        const QString message = Translator::translate(TR_KEY("url_scheme_not_allowed"),
            {{QStringLiteral("scheme"), url->scheme()}});
        if (settings().reporter) {
            settings().reporter(message);
        } else {
            AppTooltipNotifier::instance().showErrorText(message);
        }
        co_return false;
    }
    const Opener& opener = settings().opener;
    // True means that the opener or the system accepted the address, not that a page was loaded.
    co_return opener ? opener(*url) : QDesktopServices::openUrl(*url);
}

QString UrlService::getCurrentUrl()
{
    if (NavigationService* nav = NavigationService::instance()) {
        const QString route = nav->currentRoute();
        if (!route.isEmpty() && route != QLatin1String("/")) {
            return route;
        }
    }
    QString path = QDir::currentPath();
    // Removes every occurrence, wherever it stands in the path: "/home/morlan/web/data" becomes
    // "/home/data".
    path.remove(QStringLiteral("morlan/web/"));
    const QString app = QCoreApplication::applicationName();
    if (!app.isEmpty()) {
        path.remove(app + QStringLiteral("/web/"));
    }
    return path;
}
