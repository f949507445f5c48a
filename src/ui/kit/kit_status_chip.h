#pragma once

#include <QColor>
#include <QLabel>

// A status label of a table cell: the text in semi-bold small print of the
// given colour on a faint rounded fill of the same colour. It asks for one
// line; given less width than that, its words wrap over further lines (its
// height for that width), so the whole status is read in a narrow column.
class KitStatusChip : public QLabel {
public:
    KitStatusChip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
