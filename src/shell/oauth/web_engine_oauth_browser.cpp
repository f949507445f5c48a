/*
 * Runs one sign-in as a coroutine: it checks both addresses, has the dialog made by the separately
 * loaded library, waits for it to finish and turns its outcome into a result.
 */
#include "shell/oauth/web_engine_oauth_browser.h"

#include "shell/oauth/oauth_window_module.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDialog>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcOAuthWindow, "morlan.oauth.window")

QCoro::Task<DesktopOAuthBrowserResult> WebEngineOAuthBrowser::open(QString authorizeUrl, QString redirectUri,
                                                                   QString title)
{
    const QUrl address(authorizeUrl, QUrl::StrictMode);
    const QUrl returnAddress(redirectUri, QUrl::StrictMode);
    if (!address.isValid() || address.isRelative() || !returnAddress.isValid() || returnAddress.isRelative()) {
        qCWarning(lcOAuthWindow) << "the sign-in window was given an invalid address";
        co_return DesktopOAuthBrowserResult{std::nullopt, true};
    }
    QPointer<QDialog> dialog =
        OAuthWindowModule::createWindow(address, returnAddress, title, QApplication::activeWindow());
    if (!dialog)
        co_return DesktopOAuthBrowserResult{std::nullopt, true};
    // The dialog has to outlive its closing, because the returned address is read from it
    // afterwards; deleteLater() below then disposes of it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return DesktopOAuthBrowserResult{std::nullopt, false};
    // Read by property name, as only QDialog is known on this side of the library; an unset
    // property gives an empty URL, hence no address.
    const QUrl returned = dialog->property("returnedUrl").toUrl();
    DesktopOAuthBrowserResult result{returned.isEmpty() ? std::nullopt : std::optional<QUrl>(returned), false};
    dialog->deleteLater();
    co_return result;
}
