#pragma once

#include "recorded_call.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testservice {

// Keeps every call the test service received, in arrival order, for tests to
// inspect. Thread-safe: gRPC threads add, the test thread reads.
class CallRecorder {
public:
    void add(RecordedCall call);

    std::vector<RecordedCall> calls() const;
    // The calls of one method path ("/morlan.UserService/GetCurrentUser").
    std::vector<RecordedCall> callsTo(std::string_view method) const;
    // The most recent call of a path (any path when empty), or none.
    std::optional<RecordedCall> last(std::string_view method = {}) const;
    std::size_t count(std::string_view method = {}) const;
    void clear();

    // Waits until at least n calls of the path (any path when empty) have
    // arrived; false on timeout. For calls a test does not wait on itself,
    // such as one the client sends in the background.
    bool waitForCount(std::size_t n, std::string_view method = {},
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

private:
    std::size_t countLocked(std::string_view method) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<RecordedCall> m_calls;
    std::uint64_t m_nextSequence = 1;
};

} // namespace testservice
