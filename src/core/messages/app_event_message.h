#pragma once

#include "core/messages/app_message_status.h"

#include <QString>

// One entry of the event catalog: shown only when `view` is true, with
// status info or warn.
struct AppEventMessage {
    QString key;
    QString text;
    bool view = false;
    AppMessageStatus stat = AppMessageStatus::info;
};
