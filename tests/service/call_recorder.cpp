/*
 * Stores received calls in a vector under one mutex and signals a condition variable on each
 * arrival. Readers get copies, so their results stay valid while other threads add or clear.
 * Methods already holding the lock count through countLocked, because the mutex is not recursive.
 */
#include "call_recorder.h"

#include <algorithm>

namespace testservice {

void CallRecorder::add(RecordedCall call)
{
    {
        std::lock_guard lock(m_mutex);
        // Numbered under the lock, so sequence order equals vector order. clear() leaves the
        // counter alone: after calls 1 and 2 and a clear, the next is 3.
        call.sequence = m_nextSequence++;
        m_calls.push_back(std::move(call));
    }
    m_changed.notify_all();
}

std::vector<RecordedCall> CallRecorder::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<RecordedCall> CallRecorder::callsTo(std::string_view method) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedCall> result;
    for (const auto& c : m_calls) {
        if (c.method == method)
            result.push_back(c);
    }
    return result;
}

std::optional<RecordedCall> CallRecorder::last(std::string_view method) const
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
        if (method.empty() || it->method == method)
            return *it;
    }
    return std::nullopt;
}

std::size_t CallRecorder::count(std::string_view method) const
{
    std::lock_guard lock(m_mutex);
    return countLocked(method);
}

void CallRecorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

bool CallRecorder::waitForCount(std::size_t n, std::string_view method, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked before any waiting, so calls that arrived earlier count too.
    return m_changed.wait_for(lock, timeout, [&] { return countLocked(method) >= n; });
}

std::size_t CallRecorder::countLocked(std::string_view method) const
{
    if (method.empty())
        return m_calls.size();
    return static_cast<std::size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                                  [&](const RecordedCall& c) { return c.method == method; }));
}

} // namespace testservice
