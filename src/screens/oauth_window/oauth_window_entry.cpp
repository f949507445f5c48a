/*
 * Creates the dialog behind a plain QDialog pointer; with a null parent the caller must delete it.
 */
#include "screens/oauth_window/oauth_window_entry.h"

#include "screens/oauth_window/oauth_browser_dialog.h"

QDialog *morlanCreateOAuthWindow(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                                 QWidget *parent)
{
    return new OAuthBrowserDialog(authorizeUrl, returnAddress, title, parent);
}
