#pragma once

#include <QCoroTask>

#include <chrono>

// Completes when the application is in the foreground and a frame has been
// drawn: at once after the current frame when it already is; otherwise when
// it comes back or `timeout` has passed, whichever is first, then after the
// current frame and 50 ms more. File pickers await it after a native dialog
// closes, before they go on.
QCoro::Task<void> awaitAppResumed(std::chrono::milliseconds timeout = std::chrono::seconds(3));
