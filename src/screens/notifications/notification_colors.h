#pragma once

#include <QColor>

// The colours of the notification screens and dialogs.
namespace NotificationColors {
// The application's primary colour: the inbox's buttons and filter, unread
// marks and the tint of unread rows.
inline const QColor kAccent = QColor::fromRgb(0x1E, 0x88, 0xE5);
} // namespace NotificationColors
