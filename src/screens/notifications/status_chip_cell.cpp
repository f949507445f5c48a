/*
 * Builds a table cell whose chip keeps to its text's width while a stretch takes the rest of the
 * row. With a null parent the caller owns the returned widget.
 */
#include "screens/notifications/status_chip_cell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

QWidget* statusChipCell(const QString& text, const QColor& color, int backgroundAlpha, int fontWeight,
                        QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chip = new QLabel(text, cell);
    // Keeps markup in the text from being rendered as rich text.
    chip->setTextFormat(Qt::PlainText);
    // For #1e88e5 and alpha 30 the background is rgba(30,136,229,30).
    chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2,%3,%4,%5); border-radius: 6px;"
                                       " padding: 2px 8px; font-weight: %6; font-size: 11px; }")
                            .arg(color.name())
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue())
                            .arg(backgroundAlpha)
                            .arg(fontWeight));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return cell;
}
