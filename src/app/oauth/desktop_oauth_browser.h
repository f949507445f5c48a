#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// How a desktop browser window ended: at an address (the provider came back
// to the return address), closed by the user (no address), or not shown at
// all (`webviewUnavailable`).
struct DesktopOAuthBrowserResult {
    std::optional<QUrl> uri;
    bool webviewUnavailable = false;
};

// The browser window of an OAuth sign-in. The program installs the real
// window; until then the stub answers "unavailable".
class DesktopOAuthBrowser {
public:
    virtual ~DesktopOAuthBrowser() = default;
    // Shows the authorisation address and waits until the window is done.
    // Never fails: every failure is the unavailable outcome.
    virtual QCoro::Task<DesktopOAuthBrowserResult> open(QString authorizeUrl, QString redirectUri,
                                                        QString title) = 0;

    static DesktopOAuthBrowser &instance();
    static void setInstance(std::shared_ptr<DesktopOAuthBrowser> browser);
};

// No browser window in this build: every request is unavailable.
class UnavailableDesktopOAuthBrowser : public DesktopOAuthBrowser {
public:
    QCoro::Task<DesktopOAuthBrowserResult> open(QString authorizeUrl, QString redirectUri, QString title) override;
};

// Opens the window for a sign-in; an empty authorisation address never
// reaches it and gives the unavailable outcome.
QCoro::Task<DesktopOAuthBrowserResult> openDesktopOAuthBrowser(QString authorizeUrl, QString redirectUri,
                                                               QString title);
