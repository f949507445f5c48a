/*
 * Fills its rectangle with one colour and reports each mouse press, of any button, as a tap.
 */
#include "ui/kit/overlay_veil.h"

#include <QMouseEvent>
#include <QPainter>

OverlayVeil::OverlayVeil(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , _color(color)
{
    setObjectName(QStringLiteral("overlayVeil"));
}

void OverlayVeil::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _color);
}

void OverlayVeil::mousePressEvent(QMouseEvent* event)
{
    // Accepted, so the press does not travel on to the parent widget.
    event->accept();
    Q_EMIT tapped();
}

#include "moc_overlay_veil.cpp"
