#pragma once

#include <QStringList>

// Whether this process was started by the OAuth browser window to draw
// its title bar. This build shows the OAuth window inside the running
// program, so it never starts itself for that; the answer is true only for
// the marker argument, with which the process then does nothing else.
bool consumeDesktopWebViewTitleBar(const QStringList& arguments);

inline const QString desktopWebViewTitleBarArgument = QStringLiteral("--desktop-webview-title-bar");
