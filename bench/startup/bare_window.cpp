// A bare Qt Widgets window, started and timed the same way as the client:
// from process start to the end of the first paint of its window. It prints
// the time and the resident memory after start, then quits.

#include "first_paint_watcher.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1280, 800);
    FirstPaintWatcher watcher;
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}
