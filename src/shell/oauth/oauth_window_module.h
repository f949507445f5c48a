#pragma once

#include <QString>

class QDialog;
class QUrl;
class QWidget;

// The OAuth browser window lives in a library of its own beside the
// program ("morlan_screens_oauth_window"), loaded on the first sign-in
// through a provider: WebEngine, which it needs, is then not loaded at
// start-up. The library is only looked for at its one path, never along a
// search path.
class OAuthWindowModule {
public:
    // The library's path without prefix or suffix: the program's own
    // folder unless set.
    static QString path();
    static void setPath(const QString &path);

    // A new window, not yet shown; none when the library cannot be loaded
    // (the reason is logged).
    static QDialog *createWindow(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                                 QWidget *parent);
};
