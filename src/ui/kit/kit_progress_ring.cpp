/*
 * Draws an arc whose length and angle both come from `_phase`, which a looping animation moves
 * from 0 to 1 every 1.4 seconds. Each new value requests a repaint, and the show and hide events
 * start and stop the animation, so a hidden ring costs no timer work.
 */
#include "ui/kit/kit_progress_ring.h"

#include "ui/kit/kit_palette.h"

#include <QPainter>
#include <QVariantAnimation>

KitProgressRing::KitProgressRing(int diameter, double stroke, QWidget* parent)
    : QWidget(parent)
    , _diameter(diameter)
    , _stroke(stroke)
    , _color(defaultColor())
    , _animation(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(1400);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _phase = v.toDouble();
        update();
    });
}

QColor KitProgressRing::defaultColor()
{
    return kitWithAlpha(KitPalette::current().primary, 170);
}

void KitProgressRing::setColor(const QColor& color)
{
    _color = color;
    update();
}

void KitProgressRing::setDiameter(int diameter)
{
    _diameter = diameter;
    setFixedSize(diameter, diameter);
    update();
}

QSize KitProgressRing::sizeHint() const
{
    return QSize(_diameter, _diameter);
}

void KitProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color, _stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Half the stroke plus half a pixel for the smoothed edge: a stroke of 2.2 gives 1.6, so a 22
    // px ring draws its arc in an 18.8 px square.
    const double inset = _stroke / 2 + 0.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The arc grows and shrinks while the whole ring turns.
    const double sweep = 40 + 220 * (0.5 - 0.5 * std::cos(_phase * 2 * M_PI));
    // Two whole turns per loop, and the sweep goes from 40 to 260 degrees and back, so phase 1
    // looks like phase 0 and the loop has no jump. drawArc() takes sixteenths of a degree,
    // negative meaning clockwise.
    const double start = -_phase * 720;
    p.drawArc(r, int(start * 16), int(-sweep * 16));
}

void KitProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _animation->start();
}

void KitProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _animation->stop();
}

#include "moc_kit_progress_ring.cpp"
