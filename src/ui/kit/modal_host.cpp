/*
 * Finds the window a modal belongs over and turns its client area into desktop metrics, so that
 * sizes worked out from them follow the host or, without one, the primary screen.
 */
#include "ui/kit/modal_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QWidget* ModalHost::window(QWidget* context)
{
    if (context) {
        return context->window();
    }
    return QApplication::activeWindow();
}

QRect ModalHost::globalRect(QWidget* host)
{
    if (host) {
        return QRect(host->mapToGlobal(QPoint(0, 0)), host->size());
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry();
    }
    return QRect(0, 0, 1280, 800);
}

ModalMetrics ModalHost::metrics(QWidget* host)
{
    return ModalMetrics::desktop(QSizeF(globalRect(host).size()));
}
