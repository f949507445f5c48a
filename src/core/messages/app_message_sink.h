#pragma once

#include "core/messages/resolved_app_message.h"

#include <QString>

#include <functional>

// Where AppTooltipNotifier shows its messages: the window's snackbar host.
class AppMessageSink {
public:
    virtual ~AppMessageSink() = default;
    // `title` is already translated; `message.text` is shown as it is.
    virtual void showAppMessage(const QString &title, const ResolvedAppMessage &message) = 0;
    // Takes away the messages shown or waiting that `ended` picks (those of
    // a sign-in that has ended); a host that keeps none does nothing.
    virtual void dropMessages(const std::function<bool(const ResolvedAppMessage &)> &ended) { (void)ended; }
};
