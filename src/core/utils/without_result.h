#pragma once

#include <QCoroTask>

#include <utility>

// `task` awaited and its value dropped, where an operation of type
// QCoro::Task<void> is asked for: a plain lambda that returns
// withoutResult(useCases->call(id)) needs no lambda coroutine, whose
// captures would live in its closure rather than in its frame.
template <typename T>
QCoro::Task<void> withoutResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}
