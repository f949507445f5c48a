/*
 * Paints one glyph centred in a fixed square, asking for the colour at paint time so that a
 * repaint is enough after a theme change.
 */
#include "ui/frame/frame_icon_view.h"

#include "ui/frame/frame_icons.h"

#include <QPainter>

FrameIconView::FrameIconView(char32_t glyph, int pixelSize, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent)
    , _glyph(glyph)
    , _px(pixelSize)
    , _color(std::move(color))
{
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Called without a test, so `_color` must not be empty.
    FrameIcons::paint(p, QRectF(rect()), _glyph, _px, _color());
}

#include "moc_frame_icon_view.cpp"
