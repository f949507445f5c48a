/*
 * Queues answers until open() is called and runs later ones at once, without the lock held.
 */
#include "reply_gate.h"

namespace testservice {

int ReplyGate::held() const
{
    std::lock_guard lock(m_mutex);
    return int(m_waiting.size());
}

void ReplyGate::open()
{
    // Swapped out under the lock, so an answer may use the gate again without deadlock.
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        waiting.swap(m_waiting);
    }
    for (auto& answer : waiting)
        answer();
}

void ReplyGate::pass(std::function<void()> answer)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_open) {
            m_waiting.push_back(std::move(answer));
            return;
        }
    }
    answer();
}

} // namespace testservice
