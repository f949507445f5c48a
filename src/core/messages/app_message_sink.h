#pragma once

#include "core/messages/resolved_app_message.h"

#include <QString>

// Where AppTooltipNotifier shows its messages: the window's snackbar host.
class AppMessageSink {
public:
    virtual ~AppMessageSink() = default;
    // `title` is already translated; `message.text` is shown as it is.
    virtual void showAppMessage(const QString &title, const ResolvedAppMessage &message) = 0;
};
