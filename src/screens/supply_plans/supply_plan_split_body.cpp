/*
 * Stacks two widgets with a draggable strip between them and splits the height by a stored ratio.
 * Mouse moves on the strip become pixel deltas for dragBy, which turns them into a new ratio;
 * setRatio, dragBy and resizeEvent all end in arrange, which places the three children. Only the
 * ratio is kept, so a resize shares out the new height again instead of holding a pixel position.
 */
#include "screens/supply_plans/supply_plan_split_body.h"

#include "screens/supply_plans/supply_plan_split_metrics.h"
#include "ui/kit/kit_palette.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The 8 px strip between the card and the panel, with a centred 40 × 4 grip.
class SplitDivider : public QWidget
{
public:
    explicit SplitDivider(SupplyPlanSplitBody* body) : QWidget(body), _body(body)
    {
        setObjectName(QStringLiteral("SupplyPlanSplitDivider"));
        setCursor(Qt::SplitVCursor);
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kitWithAlpha(KitPalette::current().onSurface, 90));
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, height() / 2.0 - 2, 40, 4), 2, 2);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) {
            _lastY = e->globalPosition().y();
            _dragging = true;
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (_dragging) {
            // Global coordinates are needed because the strip itself moves during the drag, which
            // would shift positions measured relative to it.
            const double y = e->globalPosition().y();
            _body->dragBy(y - _lastY);
            _lastY = y;
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { _dragging = false; }

private:
    SupplyPlanSplitBody* _body;
    double _lastY = 0;
    bool _dragging = false;
};

} // namespace

SupplyPlanSplitBody::SupplyPlanSplitBody(QWidget* top, QWidget* bottom, QWidget* parent)
    : QWidget(parent), _top(top), _bottom(bottom)
{
    _top->setParent(this);
    _bottom->setParent(this);
    _divider = new SplitDivider(this);
    setMinimumHeight(0);
}

void SupplyPlanSplitBody::setRatio(double ratio)
{
    _ratio = std::clamp(ratio, SupplyPlanSplitMetrics::kMinRatio, SupplyPlanSplitMetrics::kMaxRatio);
    arrange();
}

void SupplyPlanSplitBody::dragBy(double delta)
{
    _ratio = SupplyPlanSplitMetrics::dragRatio(_ratio, delta, height());
    arrange();
}

void SupplyPlanSplitBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void SupplyPlanSplitBody::arrange()
{
    const SupplyPlanSplitMetrics m = SupplyPlanSplitMetrics::compute(height(), _ratio);
    // The upper height is rounded and the lower widget takes the remainder, so no pixel is lost:
    // at 600 px and ratio 0.4, 236.8 becomes 237 and 355 are left below the strip.
    const int top = int(std::lround(m.top));
    const int bottom = std::max(0, height() - top - 8);
    _top->setGeometry(0, 0, width(), top);
    _divider->setGeometry(0, top, width(), 8);
    _bottom->setGeometry(0, top + 8, width(), bottom);
}

#include "moc_supply_plan_split_body.cpp"
