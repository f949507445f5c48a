#include "app/oauth/desktop_oauth_browser.h"

namespace {

std::shared_ptr<DesktopOAuthBrowser> &current()
{
    static std::shared_ptr<DesktopOAuthBrowser> browser = std::make_shared<UnavailableDesktopOAuthBrowser>();
    return browser;
}

} // namespace

DesktopOAuthBrowser &DesktopOAuthBrowser::instance()
{
    return *current();
}

void DesktopOAuthBrowser::setInstance(std::shared_ptr<DesktopOAuthBrowser> browser)
{
    current() = browser ? std::move(browser) : std::make_shared<UnavailableDesktopOAuthBrowser>();
}

QCoro::Task<DesktopOAuthBrowserResult> UnavailableDesktopOAuthBrowser::open(QString, QString, QString)
{
    co_return DesktopOAuthBrowserResult{std::nullopt, true};
}

QCoro::Task<DesktopOAuthBrowserResult> openDesktopOAuthBrowser(QString authorizeUrl, QString redirectUri,
                                                               QString title)
{
    const QString url = authorizeUrl.trimmed();
    if (url.isEmpty())
        co_return DesktopOAuthBrowserResult{std::nullopt, true};
    const std::shared_ptr<DesktopOAuthBrowser> browser = current();
    try {
        DesktopOAuthBrowserResult result = co_await browser->open(url, redirectUri, title);
        co_return result;
    } catch (...) {
        co_return DesktopOAuthBrowserResult{std::nullopt, true};
    }
}
