#pragma once

#include "fault.h"
#include "reply_gate.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace testservice {

// Faults that tests script for the next calls. A rule applies to the next
// `count` calls of one method path, or of any path when the path is empty.
// Rules are consulted in the order they were added; the first one that
// matches a call is used up by one.
//
//   faults.failNext("/morlan.UserService/GetCurrentUser",
//                   errorStatus(grpc::StatusCode::UNAUTHENTICATED, "expired",
//                               AppError{.reason = "20003", .http = 401}));
//   faults.delayNext("", std::chrono::milliseconds(300));
//   faults.dropNext("/morlan.CheckService/Health");
//   auto gate = faults.holdNext("/morlan.IssuesService/ListMyIssues");
class FaultScript {
public:
    void add(std::string method, Fault fault, int count = 1);

    void failNext(std::string method, grpc::Status status, int count = 1);
    void delayNext(std::string method, std::chrono::milliseconds delay, int count = 1);
    void dropNext(std::string method, int count = 1);
    // The next calls wait for the gate returned (see reply_gate.h).
    std::shared_ptr<ReplyGate> holdNext(std::string method, int count = 1);
    // The same, and the calls fail with `status` once the gate opens.
    std::shared_ptr<ReplyGate> holdNext(std::string method, grpc::Status status, int count = 1);

    // The fault for a call of this path, if a rule matches (using it up).
    std::optional<Fault> take(std::string_view method);

    // Rules not used up yet.
    int pending() const;
    void clear();

private:
    struct Rule {
        std::string method;
        Fault fault;
        int remaining;
    };

    mutable std::mutex m_mutex;
    std::deque<Rule> m_rules;
};

} // namespace testservice
