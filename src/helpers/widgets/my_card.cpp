/*
 * Draws a rounded card and its shadow inside the widget's own area and holds one child in a
 * layout. The layout margins are the padding plus the shadow's room, so a change to either must go
 * through updateMargins(). cardRect() removes the same shadow margins, which keeps the painted
 * card and the child aligned.
 */
#include "helpers/widgets/my_card.h"

#include "helpers/theme/theme_rebuild_mixin.h"
#include "helpers/widgets/kit_palette.h"
#include "helpers/widgets/my_constant.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

MyCard::MyCard(const MyShadow& shadow, QWidget* child, QWidget* parent)
    : QFrame(parent)
    , _layout(new QVBoxLayout(this))
    , _shadow(shadow)
    , _radius(MyConstant::constant().cardRadius)
{
    _layout->setSpacing(0);
    updateMargins();
    if (child) {
        setChild(child);
    }
    new ThemeRebuildMixin(this, [this] { update(); });
}

// The previous child is deleted once control returns to the event loop, so callers must not keep
// using it. Null leaves the card empty.
void MyCard::setChild(QWidget* child)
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

void MyCard::setBorderRadiusAll(double radius)
{
    _radius = radius;
    update();
}

void MyCard::setPaddingAll(int padding)
{
    _padding = QMargins(padding, padding, padding, padding);
    updateMargins();
}

void MyCard::setPadding(const QMargins& padding)
{
    _padding = padding;
    updateMargins();
}

void MyCard::setColor(std::optional<QColor> color)
{
    _color = color;
    update();
}

void MyCard::setShadow(const MyShadow& shadow)
{
    _shadow = shadow;
    updateMargins();
    update();
}

QMargins MyCard::shadowMargins() const
{
    // A blur of 10, no spread and an offset of (0, 4) give 10 left and right, 6 above and 14
    // below. A negative reach counts as 0.
    const double reach = _shadow.blurRadius + _shadow.spreadRadius;
    auto side = [&](double offset) { return int(std::ceil(std::max(0.0, reach + offset))); };
    return QMargins(side(-_shadow.offset.x()), side(-_shadow.offset.y()), side(_shadow.offset.x()),
                    side(_shadow.offset.y()));
}

QRectF MyCard::cardRect() const
{
    return QRectF(rect()).marginsRemoved(shadowMargins().toMarginsF());
}

void MyCard::updateMargins()
{
    _layout->setContentsMargins(_padding + shadowMargins());
}

void MyCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, so the update() after a theme change picks up new colours.
    const KitPalette palette = KitPalette::current();
    const QRectF card = cardRect();

    // The shadow: the card's shape moved by the offset, grown by the spread
    // and softened over the blur radius in a few translucent steps.
    const QRectF base = card.translated(_shadow.offset)
                            .adjusted(-_shadow.spreadRadius, -_shadow.spreadRadius, _shadow.spreadRadius,
                                      _shadow.spreadRadius);
    // At least one step, which avoids dividing by zero when the blur is 0.
    const int steps = std::max(1, int(std::ceil(_shadow.blurRadius)));
    QColor shadowColor = _shadow.color.value_or(palette.shadow);
    p.setPen(Qt::NoPen);
    // A blur of 4 draws shapes grown by 4, 3, 2 and 1, each with a quarter of the alpha. They add
    // up near the card and leave a single faint layer at the rim.
    for (int i = steps; i >= 1; --i) {
        const double grow = _shadow.blurRadius * i / steps;
        shadowColor.setAlphaF(_shadow.alpha / 255.0 / steps);
        p.setBrush(shadowColor);
        p.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), _radius + grow, _radius + grow);
    }

    // Drawn last, to cover the shadow beneath the card.
    p.setBrush(_color.value_or(palette.card));
    p.drawRoundedRect(card, _radius, _radius);
}
