#pragma once

// Prints, as the client does, the time from process start to the end of the
// first paint of the window it watches and to the end of the frame the
// window settled in, then the resident memory a second later, and quits.
// Shared by the start-up comparison windows.

#include "shell/settled_frame_probe.h"
#include "shell/startup_clock.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [window] {
                std::printf("first painted window after %.1f ms\n", StartupClock::processStartMs());
                std::fflush(stdout);
                auto* probe = new SettledFrameProbe(window, [](double settledMs) {
                    std::printf("settled window after %.1f ms\n", settledMs);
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
                probe->start();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool _seen = false;
};
