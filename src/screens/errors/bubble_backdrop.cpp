/*
 * Draws bubbles that drift upwards, with each position computed from the elapsed time instead of
 * being stored and moved. The constructor rolls the random traits once and starts the clock. The
 * timer runs between show and hide and only requests repaints, so the motion itself lies in
 * paintEvent.
 */
#include "screens/errors/bubble_backdrop.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTimerEvent>

#include <cmath>

BubbleBackdrop::BubbleBackdrop(QWidget* parent, int count)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Green, red and light green bubbles, fixed per widget.
    const QColor palette[] = {QColor(0x2E, 0x7D, 0x32), QColor(0xDC, 0x35, 0x45), QColor(0x81, 0xC7, 0x84)};
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < count; ++i) {
        Bubble b;
        b.x = rng->generateDouble();
        b.phase = rng->generateDouble();
        b.size = 8.0 + rng->generateDouble() * 40.0;
        b.speed = 0.03 + rng->generateDouble() * 0.07;
        b.sway = 6.0 + rng->generateDouble() * 18.0;
        b.color = palette[i % 3];
        b.color.setAlphaF(0.25 + rng->generateDouble() * 0.35);
        _bubbles.append(b);
    }
    _clock.start();
}

void BubbleBackdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // About 30 repaints a second; the clock runs on while hidden, so bubbles reappear further
    // along their path.
    _timer.start(33, this);
}

void BubbleBackdrop::hideEvent(QHideEvent* event)
{
    _timer.stop();
    QWidget::hideEvent(event);
}

void BubbleBackdrop::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == _timer.timerId()) {
        update();
        return;
    }
    QWidget::timerEvent(event);
}

void BubbleBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double t = static_cast<double>(_clock.elapsed()) / 1000.0;
    const double w = width();
    const double h = height();
    for (const auto& b : _bubbles) {
        // The fraction wraps to restart the rise: phase 0.75 and speed 0.05 after 10 s give 1.25,
        // so 0.25.
        const double rise = std::fmod(b.phase + t * b.speed, 1.0);
        // Both ends lie outside the widget, which hides the wrap: with h 600 and size 40, y runs
        // from 640 to -40.
        const double y = h + b.size - rise * (h + 2 * b.size);
        const double x = b.x * w + std::sin((rise + b.phase) * 6.283185307179586 * 2) * b.sway;
        p.setBrush(b.color);
        p.drawEllipse(QPointF(x, y), b.size / 2, b.size / 2);
    }
}

#include "moc_bubble_backdrop.cpp"
