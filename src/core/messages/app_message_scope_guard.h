#pragma once

#include "core/messages/app_message_scope.h"

#include <optional>

// While it lives, every message AppTooltipNotifier is asked to show is said
// within `scope`: the notifier decides whether it reaches the user signed
// in now, and whether it names its workspace. It is made around the plain
// code that says a flow's outcome, after the flow's last wait; it must not
// live across a co_await (other coroutines run meanwhile, and their
// messages would be taken for this flow's), which clang-tidy's
// misc-coroutine-hostile-raii check refuses. Guards nest: the inner one
// holds until it goes.
class AppMessageScopeGuard {
public:
    explicit AppMessageScopeGuard(AppMessageScope scope);
    ~AppMessageScopeGuard();
    AppMessageScopeGuard(const AppMessageScopeGuard &) = delete;
    AppMessageScopeGuard &operator=(const AppMessageScopeGuard &) = delete;

private:
    std::optional<AppMessageScope> _outer;
};
