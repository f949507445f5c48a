#pragma once

#include <QWidget>

// The stock screen's body: the tree card above, a draggable divider, the
// products panel below. The split follows a fraction of the height kept
// between 0.15 and 0.85 and the sizes the panels need.
class StockSplitBody : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDividerHeight = 8;

    StockSplitBody(QWidget* top, QWidget* bottom, QWidget* parent = nullptr);

    double fraction() const { return _fraction; }
    void setFraction(double fraction);
    // A vertical drag of the divider by `dy` pixels.
    void dragBy(double dy);
    QWidget* divider() const { return _divider; }

    // The tree card's height for a body of `height` (600 when unbounded).
    static int treeHeight(int height, double fraction);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    QWidget* _top;
    QWidget* _bottom;
    QWidget* _divider;
    double _fraction = 0.4;
    double _dragY = 0;
    bool _dragging = false;
};
