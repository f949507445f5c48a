/*
 * Paints a filled, optionally bordered box around one child and turns a left click into a
 * callback. Appearance setters store a value and ask for a repaint, while padding and margin are
 * added up and handed to the layout, so the child sits inside both. Painting takes off just the
 * margin, which leaves the padding filled. Unset colours are looked up in the palette at paint
 * time, so a theme rebuild needs no more than a repaint.
 */
#include "helpers/widgets/my_container.h"

#include "helpers/theme/theme_rebuild_mixin.h"
#include "helpers/widgets/kit_invoke.h"
#include "helpers/widgets/kit_palette.h"
#include "helpers/widgets/my_constant.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

MyContainer::MyContainer(QWidget* child, QWidget* parent)
    : QFrame(parent)
    , _layout(new QVBoxLayout(this))
    , _radius(MyConstant::constant().containerRadius)
{
    _layout->setSpacing(0);
    setAttribute(Qt::WA_StyledBackground, false);
    updateMargins();
    if (child) {
        setChild(child);
    }
    new ThemeRebuildMixin(this, [this] { update(); });
}

// Replacing a child schedules the old one for deletion, so callers must not keep using it. Passing
// the current child returns early, since it would otherwise be deleted while in use; null leaves
// the box empty.
void MyContainer::setChild(QWidget* child)
{
    if (_child == child) {
        return;
    }
    if (_child) {
        _layout->removeWidget(_child);
        _child->deleteLater();
    }
    _child = child;
    if (child) {
        _layout->addWidget(child);
    }
}

void MyContainer::setBorderRadiusAll(double radius)
{
    _radius = radius;
    update();
}

void MyContainer::setPaddingAll(int padding)
{
    _padding = QMargins(padding, padding, padding, padding);
    updateMargins();
}

void MyContainer::setPadding(const QMargins& padding)
{
    _padding = padding;
    updateMargins();
}

void MyContainer::setMargin(const QMargins& margin)
{
    _margin = margin;
    updateMargins();
}

void MyContainer::setColor(std::optional<QColor> color)
{
    _color = color;
    update();
}

void MyContainer::setBordered(bool bordered)
{
    _bordered = bordered;
    update();
}

void MyContainer::setBorder(std::optional<QPen> border)
{
    _border = border;
    update();
}

void MyContainer::setBorderColor(std::optional<QColor> color)
{
    _borderColor = color;
    update();
}

void MyContainer::setShape(Shape shape)
{
    _shape = shape;
    update();
}

// The alignment belongs to the layout item of the present child: without a child the call has no
// effect, and a later child does not inherit it.
void MyContainer::setAlignment(Qt::Alignment alignment)
{
    if (_child) {
        _layout->setAlignment(_child, alignment);
    }
}

void MyContainer::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QColor MyContainer::effectiveColor() const
{
    return _color.value_or(KitPalette::current().card);
}

void MyContainer::updateMargins()
{
    _layout->setContentsMargins(_padding + _margin);
}

void MyContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(_margin.toMarginsF());
    QPen pen(Qt::NoPen);
    if (_bordered) {
        pen = _border.value_or(QPen(_borderColor.value_or(KitPalette::current().divider), 1));
    }
    p.setPen(pen);
    p.setBrush(effectiveColor());
    // A pen is centred on its outline, so the shape shrinks by half the pen width to keep the
    // stroke inside the box: a width of 1 gives 0.5 per side.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    if (_shape == Shape::circle) {
        p.drawEllipse(r);
    } else {
        p.drawRoundedRect(r, _radius, _radius);
    }
}

void MyContainer::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from the parent and marks the tap as begun.
    if (_onTap && event->button() == Qt::LeftButton) {
        _pressed = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void MyContainer::mouseReleaseEvent(QMouseEvent* event)
{
    if (_onTap && _pressed && event->button() == Qt::LeftButton) {
        _pressed = false;
        // Letting go outside the widget cancels the tap.
        if (rect().contains(event->position().toPoint())) {
            kitInvoke(_onTap);
        }
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
