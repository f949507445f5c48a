#pragma once

#include "core/utils/without_result.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

// Lets a task run on its own from a slot, a callback or a timer, where
// nothing awaits it. No exception escapes, and none is lost: a failure is
// written to the support log and shown to the user
// (AppTooltipNotifier::showEscapedException: the general failure text for
// anything but a service error), and the program goes on.
// A task called and dropped would keep its failure to itself, so every task
// nobody awaits is started here (clang-tidy's bugprone-unused-return-value,
// .clang-tidy, fails on a dropped one).
void detachTask(QCoro::Task<> task);

// The same for a task with a value, which is dropped.
template <typename T>
void detachTask(QCoro::Task<T> task)
{
    detachTask(withoutResult(std::move(task)));
}

// `work` is kept until its coroutine has ended, so a lambda coroutine given
// here may read its captures after a wait.
void detachTask(std::function<QCoro::Task<>()> work);

namespace detach_task_detail {

template <typename T, typename Then>
QCoro::Task<> thenWhileAlive(QCoro::Task<T> task, QPointer<QObject> context, Then then)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        if (context) {
            then();
        }
    } else {
        T value = co_await std::move(task);
        if (context) {
            then(std::move(value));
        }
    }
}

} // namespace detach_task_detail

// The same, with a callback of the object that started the task: once the
// task has ended, `then` gets its value (nothing for a task without one),
// only while `context` still exists. A failure is reported as above and
// `then` is not called.
template <typename T, typename Then>
void detachTask(QCoro::Task<T> task, QObject* context, Then then)
{
    detachTask(detach_task_detail::thenWhileAlive(std::move(task), QPointer<QObject>(context), std::move(then)));
}
