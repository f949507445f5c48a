#pragma once

// The heights of the supply-plan screen's body: the stock card above, an
// 8 px divider, the positions panel below. The card gets at least the
// smaller of the free height and 148, the panel then at least the smaller
// of 280 and what remains; between these limits the ratio decides.
struct SupplyPlanSplitMetrics {
    static constexpr double kDivider = 8;
    static constexpr double kMinRatio = 0.15;
    static constexpr double kMaxRatio = 0.85;

    double top = 0;
    double bottom = 0;

    // `height`: the body's height (600 when unbounded, < 0 meaning so).
    static SupplyPlanSplitMetrics compute(double height, double ratio);
    // The ratio after a vertical drag of `delta` pixels over a body of
    // `height`, kept within [0.15, 0.85].
    static double dragRatio(double ratio, double delta, double height);
    // The page's horizontal inset for a window `logicalWidth` wide: the
    // width rounded to a multiple of 20 (halves away from zero), 24 from
    // 1200 on, 12 below.
    static int gutterForWidth(double logicalWidth);
};
