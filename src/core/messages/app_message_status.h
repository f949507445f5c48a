#pragma once

#include "core/i18n/text_keys.h"

#include <QString>
#include <QtGlobal>

// How a message is shown: its snackbar title key and background colour.
enum class AppMessageStatus { error, info, warn };

// "error", "info" or "warn".
inline QString appMessageStatusName(AppMessageStatus status) {
    switch (status) {
    case AppMessageStatus::error: return QStringLiteral("error");
    case AppMessageStatus::info: return QStringLiteral("info");
    case AppMessageStatus::warn: return QStringLiteral("warn");
    }
    return QStringLiteral("error");
}

// The translation key of the snackbar title.
inline QString appMessageStatusTitleKey(AppMessageStatus status) {
    switch (status) {
    case AppMessageStatus::error: return TR_KEY("msg_error");
    case AppMessageStatus::info: return TR_KEY("msg_info");
    case AppMessageStatus::warn: return TR_KEY("msg_warning");
    }
    return TR_KEY("msg_error");
}

// The snackbar background as ARGB: red D32F2F at 92 %, green 388E3C at 92 %,
// amber FF8F00 at 95 %.
inline quint32 appMessageStatusBackground(AppMessageStatus status) {
    switch (status) {
    case AppMessageStatus::error: return 0xEBD32F2Fu;
    case AppMessageStatus::info: return 0xEB388E3Cu;
    case AppMessageStatus::warn: return 0xF2FF8F00u;
    }
    return 0xEBD32F2Fu;
}
