/*
 * Turns each scripted failure, delay, drop or hold into a Fault, queues it through add(), and lets
 * take() hand it to the first call that matches. One mutex guards the queue, so a test can script
 * faults while calls consume them. Nothing is delayed or answered here; the caller of take() acts
 * on the fault.
 */
#include "fault_script.h"

namespace testservice {

void FaultScript::add(std::string method, Fault fault, int count)
{
    // Every queued rule thus starts with at least one use left.
    if (count <= 0)
        return;
    std::lock_guard lock(m_mutex);
    m_rules.push_back(Rule{std::move(method), std::move(fault), count});
}

void FaultScript::failNext(std::string method, grpc::Status status, int count)
{
    add(std::move(method), Fault::fail(std::move(status)), count);
}

void FaultScript::delayNext(std::string method, std::chrono::milliseconds delay, int count)
{
    add(std::move(method), Fault::delayed(delay), count);
}

void FaultScript::dropNext(std::string method, int count)
{
    add(std::move(method), Fault::dropped(), count);
}

std::shared_ptr<ReplyGate> FaultScript::holdNext(std::string method, int count)
{
    Fault fault;
    fault.gate = std::make_shared<ReplyGate>();
    // The rule gets a copy of the fault that shares its gate, so opening the returned gate
    // releases the calls.
    add(std::move(method), fault, count);
    return fault.gate;
}

std::shared_ptr<ReplyGate> FaultScript::holdNext(std::string method, grpc::Status status, int count)
{
    Fault fault = Fault::fail(std::move(status));
    fault.gate = std::make_shared<ReplyGate>();
    add(std::move(method), fault, count);
    return fault.gate;
}

std::optional<Fault> FaultScript::take(std::string_view method)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_rules.begin(); it != m_rules.end(); ++it) {
        if (!it->method.empty() && it->method != method)
            continue;
        // Copied first, since erase destroys the rule: a count of 2 drops to 1, then to 0 and is
        // erased.
        Fault fault = it->fault;
        if (--it->remaining <= 0)
            m_rules.erase(it);
        return fault;
    }
    return std::nullopt;
}

int FaultScript::pending() const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    // Counts calls still to be hit, not rules: rules with 2 and 3 uses left give 5.
    for (const auto& r : m_rules)
        n += r.remaining;
    return n;
}

void FaultScript::clear()
{
    std::lock_guard lock(m_mutex);
    m_rules.clear();
}

} // namespace testservice
