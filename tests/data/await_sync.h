#pragma once

#include "support/coro.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

// Runs a task to completion and rethrows its failure. QCoro 0.8's waitFor
// never returns when the task throws, so the failure is caught inside a
// coroutine of our own and rethrown after the wait.
namespace data_test {

template <typename T>
T awaitSync(QCoro::Task<T> &&task) {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr failure;
    };
    auto capture = [](QCoro::Task<T> t) -> QCoro::Task<Outcome> {
        Outcome out;
        try {
            out.value.emplace(co_await std::move(t));
        } catch (...) {
            out.failure = std::current_exception();
        }
        co_return out;
    };
    Outcome out = morlan::test::runSync(capture(std::move(task)));
    if (out.failure)
        std::rethrow_exception(out.failure);
    return std::move(*out.value);
}

inline void awaitSync(QCoro::Task<> &&task) {
    struct Outcome {
        std::exception_ptr failure;
    };
    auto capture = [](QCoro::Task<> t) -> QCoro::Task<Outcome> {
        Outcome out;
        try {
            co_await std::move(t);
        } catch (...) {
            out.failure = std::current_exception();
        }
        co_return out;
    };
    if (std::exception_ptr failure = morlan::test::runSync(capture(std::move(task))).failure)
        std::rethrow_exception(failure);
}

} // namespace data_test
