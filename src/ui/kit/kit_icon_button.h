#pragma once

#include "ui/kit/kit_glyph.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A small glyph button of window headers and toolbars: the glyph in the
// on-surface colour at alpha 153, full on-surface while hovered, a click
// cursor, and the whole button as its tap area.
class KitIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    KitIconButton(KitGlyph glyph, int glyphSize, int padding, QWidget* parent = nullptr);

    void setGlyph(KitGlyph glyph);
    KitGlyph glyph() const { return _glyph; }
    // A fixed colour instead of the on-surface pair.
    void setColor(std::optional<QColor> color);
    QColor currentColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    KitGlyph _glyph;
    int _glyphSize;
    int _padding;
    std::optional<QColor> _color;
};
