#pragma once

#include <QCoroTask>

#include <utility>

namespace morlan::test {

// Runs a coroutine to completion on the test's event loop and returns its
// result (or rethrows its exception).
template <typename T>
T runSync(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

inline void runSync(QCoro::Task<void>&& task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace morlan::test
