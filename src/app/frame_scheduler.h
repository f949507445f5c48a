#pragma once

#include <QObject>

#include <coroutine>
#include <functional>

// Deferred work on the UI event loop, bound to a receiver: a callback whose
// receiver is destroyed before it runs is dropped, so a screen that closed
// in the meantime is never touched ("still shown" checks come for free).
//
// - nextTurn: runs on the next turn of the event loop, after the events
//   already queued.
// - postFrame: runs after the current frame, that is after every event
//   already queued, paint requests included (it is posted at low priority,
//   so normal-priority events posted meanwhile go first as well).
//
// Exceptions thrown by a callback are caught and logged: none escapes into
// the event loop.
class FrameScheduler {
public:
    static void nextTurn(QObject* receiver, std::function<void()> callback);
    static void postFrame(QObject* receiver, std::function<void()> callback);

    // `co_await FrameScheduler::afterFrame();` resumes after the current frame.
    struct AfterFrame {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const;
        void await_resume() const noexcept { }
    };
    static AfterFrame afterFrame() { return {}; }
};
