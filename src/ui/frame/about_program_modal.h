#pragma once

#include "app/frame/about_info.h"

#include <QWidget>

class QStackedLayout;

// The About dialog's body: a progress indicator while the versions load,
// then the program's description, features, versions and contact.
class AboutProgramBody : public QWidget {
    Q_OBJECT
public:
    explicit AboutProgramBody(QWidget* parent = nullptr);

    bool isLoaded() const { return _loaded; }
    // The server version shown, once loaded.
    QString serverVersion() const { return _info.server; }

    void showInfo(const AboutInfo& info);

Q_SIGNALS:
    void loaded();

private:
    QWidget* buildContent(const AboutInfo& info);

    QStackedLayout* _stack = nullptr;
    AboutInfo _info;
    bool _loaded = false;
};

// Opens the About dialog over `context`'s window; it asks the service for
// its version in the background and never shows an error. Returns the
// dialog (it deletes itself when closed).
QWidget* showAboutProgramModal(QWidget* context);
