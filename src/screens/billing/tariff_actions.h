#pragma once

#include <QColor>

// The glyphs and colours of the tariff actions, the same on the list's
// toolbar and on a row's buttons.
namespace TariffActions {
inline constexpr char32_t kActivateGlyph = 0xE080;   // circle-play
inline constexpr char32_t kDeactivateGlyph = 0xE07F; // circle-pause
inline constexpr char32_t kDeleteGlyph = 0xE18E;     // trash

inline const QColor kBlue = QColor::fromRgba(0xFF1E88E5);
inline const QColor kGreen = QColor::fromRgba(0xFF2E7D32);
inline const QColor kOrange = QColor::fromRgba(0xFFEF6C00);
inline const QColor kRed = QColor::fromRgba(0xFFE53935);
} // namespace TariffActions
