#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace testservice {

// Keeps the answers of the calls it was scripted for until the test lets
// them go, so that a test can look at what the client shows while a call
// is out however slow the machine is. A held call still ends when the
// client's deadline passes, the client cancels it or the service stops.
//
//   auto hold = service.faults().holdNext("/morlan.DocumentsService/Get");
//   ...                                  // the client waits for its answer
//   hold->release();                     // it is answered now
class ReplyHold {
public:
    // Answers every call held so far, and each later one as it comes.
    void release();
    // The calls that have come to the hold so far, released or not.
    int arrived() const;
    // Waits until at least n calls have come; false on timeout.
    bool waitForArrived(int n, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

    // The service's side: keeps `answer` for release(), or runs it at once
    // once released.
    void hold(std::function<void()> answer);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::function<void()>> m_answers;
    int m_arrived = 0;
    bool m_released = false;
};

} // namespace testservice
