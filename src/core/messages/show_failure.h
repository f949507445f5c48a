#pragma once

#include "core/messages/app_message_scope_guard.h"
#include "core/messages/app_tooltip_notifier.h"

#include <QString>

#include <exception>

// Call from a catch block: tells the user of the failure being handled, with
// the text of `key` where the failure brings none of its own.
inline void showFailure(const QString &key)
{
    AppTooltipNotifier::instance().showErrorFromException(std::current_exception(), key);
}

// The same, said within `said`: the scope of the flow or the view whose
// failure it is, taken when it started.
inline void showFailure(const AppMessageScope &said, const QString &key)
{
    const AppMessageScopeGuard within(said);
    showFailure(key);
}
