#include "shell/oauth/oauth_window_module.h"

#include "core/platform/program_module.h"

#include <QCoreApplication>
#include <QDialog>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QUrl>

// QtGui's hook for the OpenGL context every later context shares, which it
// fills itself when the application is made with AA_ShareOpenGLContexts.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

using CreateWindow = QDialog *(*)(const QUrl &, const QUrl &, const QString &, QWidget *);

ProgramModule &module()
{
    static ProgramModule m(QStringLiteral("morlan_screens_oauth_window"));
    return m;
}

CreateWindow entry()
{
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
    return reinterpret_cast<CreateWindow>(module().entry("morlanCreateOAuthWindow"));
}

} // namespace

QString OAuthWindowModule::path()
{
    return module().path();
}

void OAuthWindowModule::setPath(const QString &path)
{
    module().setPath(path);
}

QDialog *OAuthWindowModule::createWindow(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                                         QWidget *parent)
{
    const CreateWindow create = entry();
    return create ? create(authorizeUrl, returnAddress, title, parent) : nullptr;
}
