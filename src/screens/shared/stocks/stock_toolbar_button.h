#pragma once

#include "screens/shared/stocks/stock_glyphs.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>

// An icon button of the stock toolbars: a 20 px glyph in its own colour, at
// least 36 × 36, the tooltip of a translation key (following the language);
// without an action it is disabled and the glyph takes the content colour at
// alpha 60.
class StockToolbarButton : public QAbstractButton {
    Q_OBJECT

public:
    StockToolbarButton(StockGlyph glyph, QColor color, const QString& tooltipKey, QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    void setLook(StockGlyph glyph, QColor color, const QString& tooltipKey);
    StockGlyph glyph() const { return _glyph; }

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StockGlyph _glyph;
    QColor _color;
    std::function<void()> _action;
    bool _hover = false;
};

// The colours of the stock toolbars.
namespace StockColors {
inline const QColor green = QColor::fromRgb(0x2E, 0x7D, 0x32);
inline const QColor blue = QColor::fromRgb(0x1E, 0x88, 0xE5);
inline const QColor amber = QColor::fromRgb(0xF5, 0x9E, 0x0B);
inline const QColor orange = QColor::fromRgb(0xEF, 0x6C, 0x00);
inline const QColor red = QColor::fromRgb(0xD3, 0x2F, 0x2F);
} // namespace StockColors
