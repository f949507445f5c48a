#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace testservice {

// Keeps the answers of the calls that reach it until the test opens it, so
// a test can look at a client while a call is out (a page still loading, a
// dialog closed meanwhile) without racing the service:
//
//   auto gate = service.faults().holdNext("/morlan.IssuesService/ListMyIssues");
//   ... start the load ...
//   ASSERT_TRUE(QTest::qWaitFor([&] { return gate->held() == 1; }, 30000));
//   ... close the page ...
//   gate->open(); // the held call is answered now
//
// open() answers on the calling thread; a call the client cancelled or the
// service stopped meanwhile is answered no more.
class ReplyGate {
public:
    // Calls waiting at the gate.
    int held() const;
    // Answers the calls held and lets every later one through at once.
    void open();

    // The service: answers `answer` at once when the gate is open, else on
    // open().
    void pass(std::function<void()> answer);

private:
    mutable std::mutex m_mutex;
    bool m_open = false;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace testservice
