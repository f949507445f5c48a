#pragma once

#include "ui/kit/kit_glyph_icon.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QToolButton;
class QWidget;

// Small pieces of the catalogue tables.
namespace CatalogueCells {

// The action colours of the catalogue lists.
inline const QColor kBlue = QColor::fromRgb(0x1E88E5);
inline const QColor kGreen = QColor::fromRgb(0x2E7D32);
inline const QColor kOrange = QColor::fromRgb(0xEF6C00);
inline const QColor kAmber = QColor::fromRgb(0xFFA000);
inline const QColor kPurple = QColor::fromRgb(0x6A1B9A);
inline const QColor kRed = QColor::fromRgb(0xE53935);

// Local time as year-month-day hours:minutes:seconds; "-" when absent.
QString formatDateTime(const std::optional<QDateTime>& time);
// A small button of one glyph (see KitGlyphs) in a colour, with a tooltip
// key, running `action`.
QToolButton* actionButton(QWidget* parent, char32_t glyph, const QString& tooltipKey,
                          const QColor& color, std::function<void()> action);
// The spinner a busy row shows in place of its actions.
QWidget* busyCell(QWidget* parent);

} // namespace CatalogueCells
