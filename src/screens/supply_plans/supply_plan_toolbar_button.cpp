#include "screens/supply_plans/supply_plan_toolbar_button.h"

#include "ui/kit/kit_palette.h"
#include "ui/theme/app_fonts.h"

#include <QPainter>

SupplyPlanToolbarButton::SupplyPlanToolbarButton(const QString& symbol, const QColor& color, const QString& label,
                                                 QWidget* parent)
    : QToolButton(parent), _symbol(symbol), _color(color)
{
    setMinimumSize(36, 36);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setLabel(label);
}

void SupplyPlanToolbarButton::setSymbol(const QString& symbol)
{
    _symbol = symbol;
    update();
}

void SupplyPlanToolbarButton::setLabel(const QString& label)
{
    setToolTip(label);
    setAccessibleName(label);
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
        p.setBrush(kitWithAlpha(_color, isDown() ? 0x33 : 0x1A));
        p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
    }
    // Icon-font glyphs sit in the private use area; other symbols are text.
    const bool iconGlyph = !_symbol.isEmpty() && _symbol.at(0).unicode() >= 0xE000 && _symbol.at(0).unicode() <= 0xF8FF;
    QFont f = iconGlyph ? AppFonts::icons(20) : font();
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, _symbol);
}
