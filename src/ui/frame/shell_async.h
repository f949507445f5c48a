#pragma once

#include <QCoroTask>

#include <functional>

// Starts a coroutine from a slot or a callback and lets it run on its own.
// No exception escapes: a failure is written to the support log and shown
// to the user through the notifier (AppTooltipNotifier::showEscapedException).
// `work` is kept until its coroutine has ended, so a lambda coroutine given
// here may read its captures after a wait.
namespace ShellAsync {
QCoro::Task<> runGuarded(std::function<QCoro::Task<>()> work);
void detach(std::function<QCoro::Task<>()> work);
// The same for a task already started (a coroutine called from a slot).
void detach(QCoro::Task<> task);
} // namespace ShellAsync
