#pragma once

#include <QWidget>

class QFrame;

// The body of the supply-plan screen: the upper card, an 8 px divider with
// a grip that drags the split, and the lower panel, sized by
// SupplyPlanSplitMetrics from the body's height and the ratio.
class SupplyPlanSplitBody : public QWidget
{
    Q_OBJECT

public:
    SupplyPlanSplitBody(QWidget* top, QWidget* bottom, QWidget* parent = nullptr);

    double ratio() const { return _ratio; }
    void setRatio(double ratio);
    QWidget* divider() const { return _divider; }
    // Moves the divider by `delta` pixels (what a drag does).
    void dragBy(double delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QWidget* _top;
    QWidget* _bottom;
    QWidget* _divider;
    double _ratio = 0.4;
};
