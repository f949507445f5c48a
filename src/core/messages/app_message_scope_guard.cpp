/*
 * Swaps a scope into AppTooltipNotifier and puts the previous one back on destruction, so nested
 * guards must end innermost first.
 */
#include "core/messages/app_message_scope_guard.h"

#include "core/messages/app_tooltip_notifier.h"

#include <utility>

AppMessageScopeGuard::AppMessageScopeGuard(AppMessageScope scope)
    : _outer(AppTooltipNotifier::instance().exchangeSaidWithin(std::move(scope)))
{
}

AppMessageScopeGuard::~AppMessageScopeGuard()
{
    AppTooltipNotifier::instance().exchangeSaidWithin(std::move(_outer));
}
