/*
 * Turns left-button drags on an edge or corner into position steps for a callback. A press stores
 * the starting point, each move reports the distance from the last point and stores the new one,
 * and a release ends the drag. The widget never resizes anything itself; the edge name picks its
 * cursor and whether a grip is painted.
 */
#include "ui/kit/report_modal_resize_handle.h"

#include "ui/kit/kit_invoke.h"
#include "ui/kit/kit_palette.h"

#include <QMouseEvent>
#include <QPainter>

ReportModalResizeHandle::ReportModalResizeHandle(const QString& edge, std::function<void(QPointF)> onDrag,
                                                 QWidget* parent)
    : QWidget(parent)
    , _edge(edge)
    , _onDrag(std::move(onDrag))
{
    setObjectName(QStringLiteral("reportModalResize_") + edge);
    if (edge == QLatin1String("left") || edge == QLatin1String("right")) {
        setCursor(Qt::SizeHorCursor);
    } else if (edge == QLatin1String("bottom")) {
        setCursor(Qt::SizeVerCursor);
    } else {
        setCursor(Qt::SizeFDiagCursor);
    }
}

void ReportModalResizeHandle::paintEvent(QPaintEvent*)
{
    if (_edge != QLatin1String("corner")) {
        return;
    }
    // Three short diagonal lines in the corner.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(kitWithAlpha(KitPalette::current().onSurface, 80), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double w = width();
    const double h = height();
    for (int i = 0; i < 3; ++i) {
        // In an 18 x 18 handle the last line (i = 2, d = 12) runs from (6, 14) to (14, 6).
        const double d = 4 * i + 4;
        p.drawLine(QPointF(w - d, h - 4), QPointF(w - 4, h - d));
    }
}

void ReportModalResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _dragging = true;
        // Global coordinates are needed because the handle itself moves as the window is resized,
        // which would shift local positions.
        _last = event->globalPosition();
        event->accept();
    }
}

void ReportModalResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging) {
        return;
    }
    const QPointF now = event->globalPosition();
    const QPointF delta = now - _last;
    _last = now;
    kitInvoke(_onDrag, delta);
    event->accept();
}

void ReportModalResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    _dragging = false;
    event->accept();
}

#include "moc_report_modal_resize_handle.cpp"
