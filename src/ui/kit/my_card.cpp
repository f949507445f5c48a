/*
 * Paints a rounded card over a soft shadow and reserves room for that shadow around it. The
 * margins come from shadowMargins(), which feeds both the base class's outer margins and the
 * rectangle that gets painted, so a shadow change has to go through setShadow() to keep the two in
 * step.
 */
#include "ui/kit/my_card.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/my_constant.h"

#include <QPainter>

#include <cmath>

MyCard::MyCard(const MyShadow& shadow, QWidget* child, QWidget* parent)
    : KitBox(MyConstant::constant().cardRadius, parent)
    , _shadow(shadow)
{
    setOuterMargins(shadowMargins());
    if (child) {
        setChild(child);
    }
}

void MyCard::setShadow(const MyShadow& shadow)
{
    _shadow = shadow;
    setOuterMargins(shadowMargins());
    update();
}

QMargins MyCard::shadowMargins() const
{
    // Each side gets blur plus spread, shifted by the offset, rounded up and never negative. With
    // blur 8, spread 0.5 and offset (0, 4) the reach is 8.5, giving left 9, top 5, right 9 and
    // bottom 13.
    const double reach = _shadow.blurRadius + _shadow.spreadRadius;
    auto side = [&](double offset) { return int(std::ceil(std::max(0.0, reach + offset))); };
    return QMargins(side(-_shadow.offset.x()), side(-_shadow.offset.y()), side(_shadow.offset.x()),
                    side(_shadow.offset.y()));
}

QRectF MyCard::cardRect() const
{
    return QRectF(rect()).marginsRemoved(shadowMargins().toMarginsF());
}

void MyCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KitPalette palette = KitPalette::current();
    const QRectF card = cardRect();
    const double radius = borderRadiusAll();

    // The shadow: the card's shape moved by the offset, grown by the spread
    // and softened over the blur radius in a few translucent steps.
    const QRectF base = card.translated(_shadow.offset)
                            .adjusted(-_shadow.spreadRadius, -_shadow.spreadRadius, _shadow.spreadRadius,
                                      _shadow.spreadRadius);
    const int steps = std::max(1, int(std::ceil(_shadow.blurRadius)));
    QColor shadowColor = _shadow.color.value_or(palette.shadow);
    p.setPen(Qt::NoPen);
    // The layers are stacked, each with 1/steps of the alpha, so the opacity builds up from the
    // outer edge inwards. Blur 8 gives eight layers grown by 8 down to 1; blur 0 gives a single
    // layer with no growth.
    for (int i = steps; i >= 1; --i) {
        const double grow = _shadow.blurRadius * i / steps;
        // This overwrites the alpha of the colour itself; only _shadow.alpha decides the strength.
        shadowColor.setAlphaF(_shadow.alpha / 255.0 / steps);
        p.setBrush(shadowColor);
        p.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }

    p.setBrush(color().value_or(palette.card));
    p.drawRoundedRect(card, radius, radius);
}

#include "moc_my_card.cpp"
