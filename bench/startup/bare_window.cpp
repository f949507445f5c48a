// A bare Qt Widgets window, started and timed the same way as the client:
// from process start to the end of the first paint of its window. It prints
// the time and the resident memory after start, then quits.

#include "shell/startup_clock.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first painted window after %.1f ms\n", StartupClock::processStartMs());
                std::fflush(stdout);
                // Idle resident memory, read once the window has settled.
                QTimer::singleShot(1000, qApp, [] {
                    QFile status(QStringLiteral("/proc/self/status"));
                    if (status.open(QIODevice::ReadOnly)) {
                        for (const QByteArray& l : status.readAll().split('\n')) {
                            if (l.startsWith("VmRSS:")) {
                                std::printf("idle %s\n", l.simplified().constData());
                            }
                        }
                    }
                    std::fflush(stdout);
                    QApplication::quit();
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool _seen = false;
};

} // namespace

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
