#pragma once

#include "screens/oauth_window/oauth_window_export.h"

#include <QUrl>

// Whether `address` is the OAuth return address: the same scheme, host,
// port and path (compared whole, never as a prefix); query and fragment
// are free, they carry the callback parameters. An address with user
// information never matches.
MORLAN_OAUTH_WINDOW_EXPORT bool isOAuthReturnAddress(const QUrl &address, const QUrl &returnAddress);
