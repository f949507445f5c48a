#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace testservice {

// One worker thread that runs tasks after a delay, so that a delayed answer
// holds no gRPC thread while it waits. stop() drops the tasks not yet due.
class DelayScheduler {
public:
    DelayScheduler();
    ~DelayScheduler();
    DelayScheduler(const DelayScheduler&) = delete;
    DelayScheduler& operator=(const DelayScheduler&) = delete;

    void after(std::chrono::milliseconds delay, std::function<void()> task);
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace testservice
