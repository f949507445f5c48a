#pragma once

#include "app/oauth/desktop_oauth_browser.h"

// The OAuth browser window on Qt WebEngine (loaded on first use, see
// OAuthWindowModule): a dialog with a web view that opens the provider's
// address under the given title. Without the window's library it answers
// "unavailable". It stops at the
// return address (without loading it) and answers that address; closing
// the window answers none. Each window has its own private profile, so no
// provider cookies outlive it.
class WebEngineOAuthBrowser : public DesktopOAuthBrowser {
public:
    QCoro::Task<DesktopOAuthBrowserResult> open(QString authorizeUrl, QString redirectUri, QString title) override;
};
