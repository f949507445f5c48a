/*
 * Paints a flat icon button by hand. Its glyph and colour are plain fields read at paint time, so
 * setGlyph and setColor store the value and ask for a repaint, while the label goes to the tooltip
 * and needs none.
 */
#include "screens/supply_plans/supply_plan_toolbar_button.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_tool_tip_key.h"
#include "ui/kit/kit_translate.h"

#include <QPainter>

SupplyPlanToolbarButton::SupplyPlanToolbarButton(StockGlyph glyph, const QColor& color, const QString& labelKey,
                                                 QWidget* parent)
    : QToolButton(parent), _glyph(glyph), _color(color)
{
    setMinimumSize(36, 36);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(kitTranslate(labelKey));
    setLabel(labelKey);
}

void SupplyPlanToolbarButton::setGlyph(StockGlyph glyph)
{
    _glyph = glyph;
    update();
}

void SupplyPlanToolbarButton::setLabel(const QString& labelKey)
{
    KitToolTipKey::set(this, labelKey);
}

void SupplyPlanToolbarButton::setColor(const QColor& color)
{
    _color = color;
    update();
}

void SupplyPlanToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KitPalette palette = KitPalette::current();
    const QColor color = isEnabled() ? _color : kitWithAlpha(palette.onSurface, 80);
    if (isEnabled() && (underMouse() || isDown())) {
        p.setPen(Qt::NoPen);
        // A pressed button gets twice the alpha of a hovered one, and a disabled one gets no
        // background.
        p.setBrush(kitWithAlpha(_color, isDown() ? 0x33 : 0x1A));
        p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
    }
    // Centred whatever the size: at 36 px wide the box starts at 18 - 10 = 8.
    const QRectF box(width() / 2.0 - 10, height() / 2.0 - 10, 20, 20);
    paintStockGlyph(p, _glyph, box, color);
}

#include "moc_supply_plan_toolbar_button.cpp"
