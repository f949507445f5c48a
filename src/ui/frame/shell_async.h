#pragma once

#include <QCoroTask>

#include <functional>

// Starts a coroutine from a slot or a callback and lets it run on its own.
// No exception escapes: a failure is written to the developer log and
// shown to the user through the notifier.
namespace ShellAsync {
QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> work);
void detach(std::function<QCoro::Task<>()> work);
} // namespace ShellAsync
