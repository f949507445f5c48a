#pragma once

#include "screens/oauth_window/oauth_window_export.h"

class QDialog;
class QString;
class QUrl;
class QWidget;

// The entry the program looks up after loading this library: a new OAuth
// browser window (an OAuthBrowserDialog, not yet shown). Only Qt types
// cross it, so the program needs nothing of this library at build time.
extern "C" MORLAN_OAUTH_WINDOW_EXPORT QDialog *morlanCreateOAuthWindow(const QUrl &authorizeUrl,
                                                                      const QUrl &returnAddress,
                                                                      const QString &title, QWidget *parent);
