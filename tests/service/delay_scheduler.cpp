/*
 * Runs delayed tasks on one thread from a multimap sorted by due time. after() inserts and wakes
 * run(), which sleeps until the earliest entry is due; stop() sets the flag, drops the queue and
 * joins.
 */
#include "delay_scheduler.h"

namespace testservice {

DelayScheduler::DelayScheduler()
    : m_thread([this] { run(); })
{
}

DelayScheduler::~DelayScheduler()
{
    stop();
}

void DelayScheduler::after(std::chrono::milliseconds delay, std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_tasks.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    }
    m_wake.notify_all();
}

void DelayScheduler::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    // A task may call stop() on the worker itself, which cannot join its own thread.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void DelayScheduler::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto due = m_tasks.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        auto task = std::move(m_tasks.begin()->second);
        m_tasks.erase(m_tasks.begin());
        // Unlocked during the task so that it can call after() or stop() without deadlock.
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace testservice
