#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <typeinfo>
#include <utility>

namespace morlan::test {

// Runs a coroutine to completion on a nested event loop and returns its
// result, rethrowing its exception. (QCoro::waitFor alone never returns
// when the awaited coroutine throws.)
template <typename T>
T runSync(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<T> t, std::exception_ptr& err) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
        co_return std::nullopt;
    };
    std::optional<T> result = QCoro::waitFor(guarded(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runSync(QCoro::Task<void>&& task)
{
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<void> t, std::exception_ptr& err) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
    };
    QCoro::waitFor(guarded(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

// Resumes after `ms` milliseconds, the event loop running meanwhile.
inline QCoro::Task<void> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// The exception of type E that `task` ends with. A task that ends without
// one fails the test and gives a default E; any other exception goes on to
// the caller.
template <typename E, typename T>
E failureOf(QCoro::Task<T>&& task)
{
    try {
        runSync(std::move(task));
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "expected the task to fail with " << typeid(E).name();
    return {};
}

} // namespace morlan::test
