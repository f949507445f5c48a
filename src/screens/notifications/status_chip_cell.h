#pragma once

#include <QColor>
#include <QString>

class QWidget;

// A table cell with one rounded status chip at its start: `text` in
// `color` over the same colour at `backgroundAlpha` (0 to 255), in the
// font weight `fontWeight` (CSS numbers, 600 or 700).
QWidget* statusChipCell(const QString& text, const QColor& color, int backgroundAlpha, int fontWeight,
                        QWidget* parent);
