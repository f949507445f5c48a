/*
 * Paints a decorated box and turns a left press followed by a release inside the widget into the
 * tap action. The appearance setters store a value and ask for a repaint, and paintEvent()
 * resolves unset colours from the current palette at that moment. The mouse handlers share
 * _pressed, which ties a release to a press that began here.
 */
#include "ui/kit/my_container.h"

#include "ui/kit/kit_invoke.h"
#include "ui/kit/kit_paint_box.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/my_constant.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

MyContainer::MyContainer(QWidget* child, QWidget* parent)
    : KitBox(MyConstant::constant().containerRadius, parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    if (child) {
        setChild(child);
    }
}

void MyContainer::setMargin(const QMargins& margin)
{
    setOuterMargins(margin);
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

void MyContainer::setAlignment(Qt::Alignment alignment)
{
    // The alignment goes straight to the present child's layout item and is not stored, so the
    // child must be set first.
    if (child()) {
        boxLayout()->setAlignment(child(), alignment);
    }
}

void MyContainer::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QColor MyContainer::effectiveColor() const
{
    return color().value_or(KitPalette::current().card);
}

void MyContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(outerMargins().toMarginsF());
    QPen pen(Qt::NoPen);
    if (_bordered) {
        // An explicit pen wins over the border colour, which wins over the theme's divider; the
        // last two are drawn 1 wide.
        pen = _border.value_or(QPen(_borderColor.value_or(KitPalette::current().divider), 1));
    }
    kitPaintBox(p, box, pen, effectiveColor(), borderRadiusAll(), _shape == Shape::circle);
}

void MyContainer::mousePressEvent(QMouseEvent* event)
{
    if (_onTap && event->button() == Qt::LeftButton) {
        _pressed = true;
        // Accepting the press keeps it from going on to the parent widget.
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void MyContainer::mouseReleaseEvent(QMouseEvent* event)
{
    if (_onTap && _pressed && event->button() == Qt::LeftButton) {
        _pressed = false;
        // A release outside cancels the tap. The test uses the whole widget, so the outer margin
        // counts as inside.
        if (rect().contains(event->position().toPoint())) {
            kitInvoke(_onTap);
        }
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

#include "moc_my_container.cpp"
