#pragma once

#include "core/messages/app_message_status.h"

#include <QString>

#include <optional>

// A message ready for display; `key` is none for a plain text. A message
// kept until closed stays shown until the user closes it (one that lists
// what the user has to read and act on, such as the rows an import refused).
struct ResolvedAppMessage {
    AppMessageStatus status = AppMessageStatus::error;
    QString text;
    std::optional<QString> key;
    bool keptUntilClosed = false;

    bool operator==(const ResolvedAppMessage &) const = default;
};
