/*
 * Computes the split heights by first narrowing the range allowed for the upper part and then
 * clamping the ratio's share into it.
 */
#include "screens/supply_plans/supply_plan_split_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

double clampTo(double v, double lo, double hi)
{
    // Like a clamp that tolerates lo > hi by letting the lower bound win.
    return std::max(lo, std::min(v, hi));
}

} // namespace

SupplyPlanSplitMetrics SupplyPlanSplitMetrics::compute(double height, double ratio)
{
    const double h = (height < 0 || !std::isfinite(height)) ? 600 : height;
    const double a = std::max(0.0, h - kDivider);
    const double minTop = std::min(84.0, a);
    const double low = clampTo(148, minTop, a);
    // At height 300, a is 292 and low 148, so bottomMin drops to 144 and maxTop to 148: top is 148
    // at any ratio.
    double bottomMin = 280;
    if (a < 280 + low) {
        bottomMin = clampTo(a - low, 0, 280);
    }
    const double maxTop = clampTo(a - bottomMin, minTop, a);
    const double top = clampTo(ratio * a, clampTo(low, minTop, maxTop), maxTop);
    return SupplyPlanSplitMetrics{top, a - top};
}

double SupplyPlanSplitMetrics::dragRatio(double ratio, double delta, double height)
{
    const double h = height > 0 ? height : 600;
    return std::clamp(ratio + delta / h, kMinRatio, kMaxRatio);
}

int SupplyPlanSplitMetrics::gutterForWidth(double logicalWidth)
{
    if (!std::isfinite(logicalWidth)) {
        return 12;
    }
    // 1190 rounds to 1200 and gets 24, while 1189 rounds to 1180 and gets 12.
    const double rounded = std::round(logicalWidth / 20.0) * 20.0;
    return rounded >= 1200 ? 24 : 12;
}
