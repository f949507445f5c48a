/*
 * Paints a two-state switch and reports taps without changing its own value. A left release inside
 * the widget passes the opposite value to the callback; the owner answers with setValue(), which
 * repaints but does not call back, so the two cannot loop. Painting takes the knob's place from
 * knobRect() and its colours from the current themes at each paint.
 */
#include "ui/kit/custom_switch.h"

#include "ui/theme/admin_theme.h"
#include "ui/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CustomSwitch::CustomSwitch(bool value, ChangeCallback onChanged, double width, double height, double knobSize,
    double inset, QWidget* parent)
    : QWidget(parent)
    , _value(value)
    , _onChanged(std::move(onChanged))
    , _width(width)
    , _height(height)
    , _knobSize(knobSize)
    , _inset(inset)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
}

void CustomSwitch::setValue(bool value)
{
    if (_value != value) {
        _value = value;
        update();
    }
}

QSize CustomSwitch::sizeHint() const
{
    // Rounded up so that a fractional size is not clipped: 35.5 takes 36 pixels.
    return QSize(static_cast<int>(std::ceil(_width)), static_cast<int>(std::ceil(_height)));
}

QRectF CustomSwitch::knobRect() const
{
    // With width 40, height 20, knob 14 and inset 3, the knob starts at x = 3 when off and at 40 -
    // 3 - 14 = 23 when on; y is (20 - 14) / 2 = 3.
    const double x = _value ? _width - _inset - _knobSize : _inset;
    const double y = (_height - _knobSize) / 2.0;
    return QRectF(x, y, _knobSize, _knobSize);
}

void CustomSwitch::paintEvent(QPaintEvent*)
{
    const RightBarTheme& bar = AdminTheme::theme().rightBarTheme;
    const AppColorScheme& scheme = AppTheme::theme().colorScheme;
    const QColor track = _value ? scheme.primary : bar.background;
    const QColor border = _value ? bar.activeSwitchBorderColor : bar.onBackground;
    const QColor knob = _value ? scheme.onPrimary : bar.onBackground;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double borderWidth = 0.6;
    // A pen is centred on its outline, so the track shrinks by half the border, 0.3 on each side,
    // to keep the whole stroke inside the widget.
    const QRectF trackRect = QRectF(0, 0, _width, _height).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    const double radius = _height / 2.0;
    p.setPen(QPen(border, borderWidth));
    p.setBrush(track);
    p.drawRoundedRect(trackRect, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(knobRect());
}

void CustomSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // After an accepted press Qt sends the release here even when the pointer has left, so the
    // position check lets the user drag off to abandon the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onChanged) {
        _onChanged(!_value);
    }
}

#include "moc_custom_switch.cpp"
