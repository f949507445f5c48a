/*
 * Draws an icon in a fixed square and turns a left press and release into a tap. The picture comes
 * from the painter function if there is one, otherwise from the glyph; the setters store a value
 * and ask for a repaint.
 */
#include "ui/frame/glyph_button.h"

#include "ui/frame/frame_colors.h"
#include "ui/frame/frame_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GlyphButton::GlyphButton(char32_t glyph, int pixelSize, QWidget* parent)
    : QWidget(parent)
    , _glyph(glyph)
    , _px(pixelSize)
{
    setCursor(Qt::PointingHandCursor);
    // Leaves 4 pixels on each side of the icon: 18 gives a widget of 26 by 26.
    setFixedSize(pixelSize + 8, pixelSize + 8);
}

GlyphButton::GlyphButton(Painter paint, int pixelSize, QWidget* parent)
    : GlyphButton(char32_t(0), pixelSize, parent)
{
    _paint = std::move(paint);
}

void GlyphButton::setGlyph(char32_t glyph)
{
    _glyph = glyph;
    // Without this an earlier painter would still win in paintEvent() and hide the new glyph.
    _paint = {};
    update();
}

void GlyphButton::setPainter(Painter paint)
{
    _paint = std::move(paint);
    update();
}

void GlyphButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

QSize GlyphButton::sizeHint() const
{
    return {_px + 8, _px + 8};
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An unset colour is invalid and means the top bar's foreground, read at each paint so that it
    // follows the theme.
    const QColor color = _color.isValid() ? _color : FrameColors::topBarForeground();
    const QRectF box((width() - _px) / 2.0, (height() - _px) / 2.0, _px, _px);
    if (_paint) {
        _paint(p, box, color);
    } else {
        FrameIcons::paint(p, box, _glyph, _px, color);
    }
}

void GlyphButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void GlyphButton::mouseReleaseEvent(QMouseEvent* event)
{
    // After a press the release arrives here even if the pointer has left the widget, so the
    // position decides whether it was a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (_onTap) {
            _onTap();
        }
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

namespace FrameShapes {

void menu(QPainter& p, const QRectF& box, const QColor& color)
{
    // The line grows with the box: a height of 22 gives 2 pixels, and below 16.5 the minimum of
    // 1.5 holds.
    QPen pen(color, std::max(1.5, box.height() / 11.0), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const double l = box.left() + box.width() * 0.15, r = box.right() - box.width() * 0.15;
    for (double f : {0.28, 0.5, 0.72}) {
        const double y = box.top() + box.height() * f;
        p.drawLine(QPointF(l, y), QPointF(r, y));
    }
}

void forwardArrow(QPainter& p, const QRectF& box, const QColor& color)
{
    QPen pen(color, std::max(1.5, box.height() / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const double cy = box.center().y();
    const double l = box.left() + box.width() * 0.18, r = box.right() - box.width() * 0.18;
    p.drawLine(QPointF(l, cy), QPointF(r, cy));
    p.drawLine(QPointF(r, cy), QPointF(r - box.width() * 0.28, cy - box.height() * 0.28));
    p.drawLine(QPointF(r, cy), QPointF(r - box.width() * 0.28, cy + box.height() * 0.28));
}

} // namespace FrameShapes

#include "moc_glyph_button.cpp"
