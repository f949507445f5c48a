#pragma once

#include "screens/shared/stocks/stock_glyphs.h"

#include <QWidget>

#include <functional>

class KitLoadFailed;
class KitProgressRing;

// One row of a stock tree (the stock screen's tree panel, the supply-plan
// tree, the pickers): indent by level, an expander slot, an optional check
// box, the stock's icon, name and badges. The row paints itself; clicks on
// the expander and the check box run their own actions, anywhere else the
// tap action.
class StockTreeRow : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int level = 0;
        bool showExpander = true; // reserve the expander slot
        bool expandable = false;  // draw a chevron in it
        bool expanded = false;
        bool loading = false;     // a spinner instead of the chevron
        bool showCheck = false;
        bool checked = false;
        bool selected = false;
        bool blocked = false;     // red icon and text
        bool provider = false;    // the supplier icon and badge
        bool providerBadge = true;
        bool rootRow = false;     // the "all stocks" row: no indent
        StockGlyph icon = StockGlyph::stock;
        QString name;             // data, shown as given
        QString subtitle;         // small muted text after the name
        QString badge;            // translated text of the provider badge
        bool divider = false;     // a thin line below
    };

    explicit StockTreeRow(Look look, QWidget* parent = nullptr);

    const Look& look() const { return _look; }
    void setOnTap(std::function<void()> f) { _onTap = std::move(f); }
    void setOnToggle(std::function<void()> f) { _onToggle = std::move(f); }
    void setOnCheck(std::function<void()> f) { _onCheck = std::move(f); }

    // Where the parts sit, for the tests and the mouse.
    QRect expanderRect() const;
    QRect checkRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 40;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int indent() const;

    Look _look;
    KitProgressRing* _spinner = nullptr;
    std::function<void()> _onTap;
    std::function<void()> _onToggle;
    std::function<void()> _onCheck;
};

// The line under a stock whose next level could not be read: says so, at the
// indent of that level, with a retry.
KitLoadFailed* makeStockLevelFailedLine(int level, std::function<void()> onRetry);
