#pragma once

// Runs a coroutine to completion on the test's event loop and returns its
// result or rethrows its failure. QCoro's waitFor (behind runSync) never
// returns when the coroutine throws: the failure is dropped inside it and
// its event loop keeps running.

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace morlan::test {

namespace detail {

template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

inline QCoro::Task<Outcome<bool>> settleVoid(QCoro::Task<void> task) {
    Outcome<bool> outcome;
    try {
        co_await task;
        outcome.value = true;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

template <typename T>
T runToEnd(QCoro::Task<T> &&task) {
    detail::Outcome<T> outcome = QCoro::waitFor(detail::settle<T>(std::move(task)));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    return std::move(*outcome.value);
}

inline void runToEnd(QCoro::Task<void> &&task) {
    detail::Outcome<bool> outcome = QCoro::waitFor(detail::settleVoid(std::move(task)));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
}

} // namespace morlan::test
