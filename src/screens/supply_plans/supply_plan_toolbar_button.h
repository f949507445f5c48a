#pragma once

#include "screens/shared/stocks/stock_glyphs.h"

#include <QColor>
#include <QToolButton>

// An icon button of the supply-plan toolbars: a 20 px glyph of the stock
// screens in the button's own colour (the theme's text colour, faded, while disabled),
// at least 36 × 36, with the text of its label key (following the language)
// as the tooltip and accessible name.
class SupplyPlanToolbarButton : public QToolButton
{
    Q_OBJECT

public:
    SupplyPlanToolbarButton(StockGlyph glyph, const QColor& color, const QString& labelKey,
                            QWidget* parent = nullptr);

    void setGlyph(StockGlyph glyph);
    StockGlyph glyph() const { return _glyph; }
    void setLabel(const QString& labelKey);
    void setColor(const QColor& color);
    QColor color() const { return _color; }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StockGlyph _glyph;
    QColor _color;
};
