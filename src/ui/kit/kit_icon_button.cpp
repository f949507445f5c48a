/*
 * A fixed-size button that paints its glyph itself and picks the colour from its state at each
 * paint. Changes of glyph, colour, theme or hover only ask for a repaint, and the paint then reads
 * the current values.
 */
#include "ui/kit/kit_icon_button.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_palette.h"

#include <QEvent>
#include <QPainter>

KitIconButton::KitIconButton(KitGlyph glyph, int glyphSize, int padding, QWidget* parent)
    : QAbstractButton(parent)
    , _glyph(glyph)
    , _glyphSize(glyphSize)
    , _padding(padding)
{
    // Makes Qt send the hover events that event() turns into repaints; without them the colour
    // would lag behind the pointer.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    new ThemeRebuildMixin(this, [this] { update(); });
}

void KitIconButton::setGlyph(KitGlyph glyph)
{
    _glyph = glyph;
    update();
}

void KitIconButton::setColor(std::optional<QColor> color)
{
    _color = color;
    update();
}

QColor KitIconButton::currentColor() const
{
    QColor c = _color.value_or(KitPalette::current().onSurface);
    // Disabled comes first and fades a given colour too; hovering makes a difference only when no
    // colour was given.
    if (!isEnabled()) {
        c.setAlpha(70);
    } else if (!testAttribute(Qt::WA_UnderMouse) && !_color) {
        c.setAlpha(153);
    }
    return c;
}

QSize KitIconButton::sizeHint() const
{
    const int side = _glyphSize + 2 * _padding;
    return QSize(side, side);
}

void KitIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF box((width() - _glyphSize) / 2.0, (height() - _glyphSize) / 2.0, _glyphSize, _glyphSize);
    // The stroke grows with the glyph but not below 1.4: a size of 22 gives 2.0, while 12 would
    // give 1.09 and is raised.
    paintKitGlyph(p, _glyph, box, currentColor(), std::max(1.4, _glyphSize / 11.0));
}

bool KitIconButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        update();
    }
    return QAbstractButton::event(event);
}

#include "moc_kit_icon_button.cpp"
