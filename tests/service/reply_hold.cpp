/*
 * Stores answers until release(), counts each arrival, and wakes tests that wait for a number of
 * them.
 */
#include "reply_hold.h"

#include <utility>

namespace testservice {

void ReplyHold::release()
{
    std::vector<std::function<void()>> answers;
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        answers.swap(m_answers);
    }
    // Outside the lock: an answer runs the service's handler.
    for (auto& answer : answers)
        answer();
}

int ReplyHold::arrived() const
{
    std::lock_guard lock(m_mutex);
    return m_arrived;
}

bool ReplyHold::waitForArrived(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate also covers calls that came before the wait began, and spurious wakeups.
    return m_changed.wait_for(lock, timeout, [&] { return m_arrived >= n; });
}

void ReplyHold::hold(std::function<void()> answer)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_arrived;
        if (!m_released) {
            m_answers.push_back(std::move(answer));
            // Cleared explicitly, since a moved-from std::function may still be non-empty and
            // would then run below.
            answer = nullptr;
        }
    }
    m_changed.notify_all();
    if (answer)
        answer();
}

} // namespace testservice
