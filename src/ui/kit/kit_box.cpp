/*
 * Holds a box's child, radius, padding and fill, and passes each change to where it takes effect.
 * Radius and colour matter only to the painting, so their setters ask for a repaint; padding and
 * outer margins move the child and go through updateMargins to the layout.
 */
#include "ui/kit/kit_box.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_layout_slot.h"

#include <QVBoxLayout>

KitBox::KitBox(double radius, QWidget* parent)
    : QFrame(parent)
    , _layout(new QVBoxLayout(this))
    , _radius(radius)
{
    _layout->setSpacing(0);
    updateMargins();
    new ThemeRebuildMixin(this, [this] { update(); });
}

void KitBox::setChild(QWidget* child)
{
    kitReplaceInLayout(_layout, _child, child);
}

void KitBox::setBorderRadiusAll(double radius)
{
    _radius = radius;
    update();
}

void KitBox::setPaddingAll(int padding)
{
    setPadding(QMargins(padding, padding, padding, padding));
}

void KitBox::setPadding(const QMargins& padding)
{
    _padding = padding;
    updateMargins();
}

void KitBox::setColor(std::optional<QColor> color)
{
    _color = color;
    update();
}

void KitBox::setOuterMargins(const QMargins& margins)
{
    _outer = margins;
    updateMargins();
}

void KitBox::updateMargins()
{
    // The layout has one set of margins, so both are added side by side: a padding of 16 and an
    // outer margin of 4 inset the child by 20.
    _layout->setContentsMargins(_padding + _outer);
}

#include "moc_kit_box.cpp"
