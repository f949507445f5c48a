/*
 * Works out how much room a modal window has and how far it must stay off the bottom edge, purely
 * from the metrics passed in. The keyboard inset is the shared building block: the sizes, the
 * padding and the phone check all read it. Sizes and gaps are held at zero or above, so a very
 * small view cannot yield a negative one.
 */
#include "ui/kit/modal_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

const ModalViewMetrics& ambientOrRaw(const ModalMetrics& m)
{
    return m.ambient ? *m.ambient : m.raw;
}

double bottomSystemInset(const ModalViewMetrics& v)
{
    return std::max({v.viewPadding.bottom, v.padding.bottom, v.systemGestureInsets.bottom});
}

} // namespace

bool modalIsPhoneView(const ModalMetrics& metrics)
{
    return std::min(metrics.raw.size.width(), metrics.raw.size.height()) < 600;
}

double modalKeyboardInset(const ModalMetrics& metrics)
{
    const double ambient = metrics.ambient ? metrics.ambient->viewInsets.bottom : 0;
    return std::max(metrics.raw.viewInsets.bottom, ambient);
}

QSizeF modalSafeSize(const ModalMetrics& metrics)
{
    const ModalViewMetrics& raw = metrics.raw;
    const double width = std::max(0.0, raw.size.width() - raw.viewPadding.left - raw.viewPadding.right);
    double height = raw.size.height() - raw.viewPadding.top;
    if (!modalIsPhoneView(metrics)) {
        height -= bottomSystemInset(raw);
        height -= modalKeyboardInset(metrics);
    }
    return QSizeF(width, std::max(0.0, height));
}

QSizeF modalFloatingSafeSize(const ModalMetrics& metrics)
{
    const ModalViewMetrics& ambient = ambientOrRaw(metrics);
    return QSizeF(std::max(0.0, ambient.size.width()),
                  std::max(0.0, ambient.size.height() - modalKeyboardInset(metrics)));
}

double modalFloatingBottomGap(QSizeF ambientSize, QSizeF viewSize, double bottomSafeInset, double topViewPadding)
{
    // What the ambient area already lost at the bottom counts towards the inset. With a view of
    // 800, an ambient height of 740 and a top padding of 40, 20 are excluded, so an inset of 34
    // leaves a gap of 14.
    const double excluded = std::max(0.0, viewSize.height() - ambientSize.height() - topViewPadding);
    return std::max(0.0, bottomSafeInset - excluded);
}

ModalEdgeInsets modalFloatingInsetPadding(const ModalMetrics& metrics, double horizontal, double vertical)
{
    const ModalViewMetrics& ambient = ambientOrRaw(metrics);
    // Only the keyboard height missing from the ambient inset is added: raw 300 over ambient 0
    // gives a bottom of 312 with a vertical of 12. The system area is used only when nothing is
    // missing, so the two never add up.
    double k = std::max(0.0, modalKeyboardInset(metrics) - ambient.viewInsets.bottom);
    if (!(k > 0)) {
        k = modalFloatingBottomGap(ambient.size, metrics.raw.size, bottomSystemInset(metrics.raw),
                                   metrics.raw.viewPadding.top);
    }
    return ModalEdgeInsets{horizontal, vertical, horizontal, k + vertical};
}

double modalContentBottomInset(const ModalMetrics& metrics)
{
    return modalKeyboardInset(metrics);
}

bool modalPhonePortrait(const ModalMetrics& metrics)
{
    return modalIsPhoneView(metrics) && metrics.raw.size.height() >= metrics.raw.size.width();
}

bool modalPhoneKeyboardOpen(const ModalMetrics& metrics)
{
    return modalPhonePortrait(metrics) && modalKeyboardInset(metrics) > 24;
}

std::optional<double> keepScrollViewportBottom(double previousOffset, double previousViewportHeight,
                                               double currentViewportHeight, double maxScrollExtent)
{
    // Positive when the viewport shrank: going from 600 to 400 at offset 100 gives 300, limited to
    // the scroll range.
    const double d = previousViewportHeight - currentViewportHeight;
    if (!(std::abs(d) > 0.5)) {
        return std::nullopt;
    }
    return std::clamp(previousOffset + d, 0.0, std::max(0.0, maxScrollExtent));
}
