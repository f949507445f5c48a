#include "shell/oauth/oauth_window_module.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QUrl>

// QtGui's hook for the OpenGL context every later context shares, which it
// fills itself when the application is made with AA_ShareOpenGLContexts.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

Q_LOGGING_CATEGORY(lcOAuthModule, "morlan.oauth.window")

namespace {

using CreateWindow = QDialog *(*)(const QUrl &, const QUrl &, const QString &, QWidget *);

QString &configuredPath()
{
    static QString path;
    return path;
}

// Resolved once per path; a library that failed to load is tried again
// next time (it may have been put in place since).
CreateWindow entry()
{
    static CreateWindow resolved = nullptr;
    static QString resolvedPath;
    const QString path = OAuthWindowModule::path();
    if (resolved && resolvedPath == path)
        return resolved;
    resolved = nullptr;
    resolvedPath = path;
    // WebEngine draws through an OpenGL context shared with Qt's. The
    // program does not make one at start (it would load the graphics driver
    // at every start, for a window few sign-ins need), so it is made here,
    // as QtGui would: kept even when it cannot be created (no OpenGL), which
    // WebEngine takes as the sign to draw in software.
    if (!QOpenGLContext::globalShareContext()) {
        auto *context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        qt_gl_set_global_share_context(context);
    }
    QLibrary library(path);
    // WebEngine cannot be unloaded once started.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        qCWarning(lcOAuthModule) << "the sign-in window library is not available:" << library.errorString();
        return nullptr;
    }
    resolved = reinterpret_cast<CreateWindow>(library.resolve("morlanCreateOAuthWindow"));
    if (!resolved)
        qCWarning(lcOAuthModule) << "the sign-in window library has no entry:" << library.errorString();
    return resolved;
}

} // namespace

QString OAuthWindowModule::path()
{
    if (!configuredPath().isEmpty())
        return configuredPath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("morlan_screens_oauth_window"));
}

void OAuthWindowModule::setPath(const QString &path)
{
    configuredPath() = path;
}

QDialog *OAuthWindowModule::createWindow(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                                         QWidget *parent)
{
    const CreateWindow create = entry();
    return create ? create(authorizeUrl, returnAddress, title, parent) : nullptr;
}
