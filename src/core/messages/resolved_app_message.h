#pragma once

#include "core/messages/app_message_status.h"

#include <QString>

#include <optional>

// A message ready for display; `key` is none for a plain text.
struct ResolvedAppMessage {
    AppMessageStatus status = AppMessageStatus::error;
    QString text;
    std::optional<QString> key;

    bool operator==(const ResolvedAppMessage &) const = default;
};
