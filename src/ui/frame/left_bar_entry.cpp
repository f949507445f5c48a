/*
 * Supplies the geometry, hover state and click handling that concrete navigation entries build on.
 * Enter and leave events flip the hover flag and request a repaint; subclasses read the flag in
 * their own painting and call the helpers here for the lit look.
 */
#include "ui/frame/left_bar_entry.h"

#include "ui/frame/frame_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kIndicatorWidth = 6;
constexpr int kIndicatorHeight = 26;
} // namespace

LeftBarEntry::LeftBarEntry(const QString& title, bool condensed, QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setToolTip(condensed ? title : QString());
}

QRectF LeftBarEntry::iconRect() const
{
    // With a height of 42 the icon sits at x 18 and y 11.
    return {kIndicatorWidth + 12, (height() - kIconSize) / 2.0, kIconSize, kIconSize};
}

QColor LeftBarEntry::foreground(bool lit)
{
    return lit ? FrameColors::leftBarActiveItem() : FrameColors::leftBarForeground();
}

void LeftBarEntry::paintLitBackground(QPainter& p) const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(4, 3, -4, -3), 6, 6);
    p.fillPath(path, FrameColors::leftBarActiveItemBackground());
}

void LeftBarEntry::paintIndicator(QPainter& p) const
{
    p.fillRect(QRectF(0, (height() - kIndicatorHeight) / 2.0, kIndicatorWidth, kIndicatorHeight),
               FrameColors::leftBarActiveItem());
}

void LeftBarEntry::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void LeftBarEntry::leaveEvent(QEvent* event)
{
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void LeftBarEntry::mouseReleaseEvent(QMouseEvent* event)
{
    // A pressed widget keeps receiving the mouse, so the release can arrive from outside; the
    // position test lets a user cancel by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        onTap();
        // Skips the base handler, which would ignore the event and pass it on to the parent.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

#include "moc_left_bar_entry.cpp"
