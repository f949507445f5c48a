#pragma once

#include <QString>

// The cells of a notification table row that no column shows.
namespace NotificationRowCells {
// Whether the notification is unread: the row is tinted and its title bold.
inline const QString kUnread = QStringLiteral("unread");
} // namespace NotificationRowCells
