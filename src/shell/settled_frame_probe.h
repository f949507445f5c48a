#pragma once

#include "shell/startup_clock.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// Follows a window's frames from its first one on and tells when the window
// has settled: the end of the last frame before it went `quietMs` without
// painting, in milliseconds since the process started. A start may paint
// its window twice in a row (a first frame, then one with the layout or the
// colours that came with the first frame shown); the settled frame is the
// one the user looks at. A text caret's blink comes later than `quietMs`
// and does not count; a window that never stops painting settles after
// `limitMs`. Header-only so that the bare comparison programs measure the
// same way.
//
//   auto* probe = new SettledFrameProbe(window, [](double settledMs) { ... });
//   probe->start(); // at the end of the first frame
class SettledFrameProbe : public QObject {
public:
    using Done = std::function<void(double settledMs)>;
    static constexpr int kQuietMs = 200;
    static constexpr int kLimitMs = 2000;

    SettledFrameProbe(QWidget* window, Done done, int quietMs = kQuietMs, int limitMs = kLimitMs)
        : QObject(window)
        , _window(window)
        , _limitMs(limitMs)
        , _done(std::move(done))
    {
        _quiet.setSingleShot(true);
        _quiet.setInterval(quietMs);
        connect(&_quiet, &QTimer::timeout, this, [this] { finish(); });
    }

    // The first frame has ended: frames are followed from here on.
    void start()
    {
        if (_started || !_window) {
            return;
        }
        _started = true;
        _firstMs = StartupClock::processStartMs();
        _lastMs = _firstMs;
        _window->installEventFilter(this);
        if (QWindow* handle = _window->windowHandle()) {
            handle->installEventFilter(this);
        }
        _quiet.start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!_finished && (type == QEvent::UpdateRequest || type == QEvent::Paint || type == QEvent::Expose)) {
            // The frame ends once the event has been handled.
            QTimer::singleShot(0, this, [this] {
                if (_finished) {
                    return;
                }
                _lastMs = StartupClock::processStartMs();
                if (_lastMs - _firstMs < _limitMs) {
                    _quiet.start();
                } else {
                    finish();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        if (_finished) {
            return;
        }
        _finished = true;
        _quiet.stop();
        if (_done) {
            _done(_lastMs);
        }
    }

    QPointer<QWidget> _window;
    QTimer _quiet;
    int _limitMs;
    Done _done;
    bool _started = false;
    bool _finished = false;
    double _firstMs = 0;
    double _lastMs = 0;
};
