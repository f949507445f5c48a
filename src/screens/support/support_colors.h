#pragma once

#include <QColor>

// The colours of the support screens and dialogs.
namespace SupportColors {
// The application's primary colour: outlined buttons, links, own messages
// and the tint of rows that ask for attention.
inline const QColor kPrimary = QColor::fromRgba(0xFF1E88E5);
// Resolving and the mark of a live conversation.
inline const QColor kGreen = QColor::fromRgba(0xFF2E7D32);
} // namespace SupportColors
