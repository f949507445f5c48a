/*
 * Draws a stock glyph as a button and runs a replaceable action on click. Whether an action is set
 * decides whether the button is enabled, and that in turn decides the glyph's colour and the hover
 * tint.
 */
#include "screens/shared/stocks/stock_toolbar_button.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_tool_tip_key.h"

#include <QPainter>

StockToolbarButton::StockToolbarButton(StockGlyph glyph, QColor color, const QString& tooltipKey, QWidget* parent)
    : QAbstractButton(parent)
    , _glyph(glyph)
    , _color(color)
{
    KitToolTipKey::set(this, tooltipKey);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(36, 36);
    // It starts without an action and so disabled, until setAction() gives it one.
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_action) {
            auto f = _action; // the action may rebuild the toolbar
            f();
        }
    });
}

// Passing an empty function takes the action away and disables the button.
void StockToolbarButton::setAction(std::function<void()> action)
{
    _action = std::move(action);
    setEnabled(bool(_action));
    update();
}

void StockToolbarButton::setLook(StockGlyph glyph, QColor color, const QString& tooltipKey)
{
    _glyph = glyph;
    _color = color;
    KitToolTipKey::set(this, tooltipKey);
    update();
}

void StockToolbarButton::paintEvent(QPaintEvent*)
{
    const KitPalette pal = KitPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // _hover may be set while disabled, so both are tested before tinting.
    if (_hover && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kitWithAlpha(_color, 30));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    const QColor c = isEnabled() ? _color : kitWithAlpha(pal.contentText, 60);
    // Centres the 20 px box: at a width of 36 it starts at (36 - 20) / 2 = 8.
    const QRectF box((width() - 20) / 2.0, (height() - 20) / 2.0, 20, 20);
    paintStockGlyph(p, _glyph, box, c, 1.8);
}

void StockToolbarButton::enterEvent(QEnterEvent* event)
{
    _hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StockToolbarButton::leaveEvent(QEvent* event)
{
    _hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

#include "moc_stock_toolbar_button.cpp"
