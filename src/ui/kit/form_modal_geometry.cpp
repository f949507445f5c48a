/*
 * Computes the size and position limits of a form window from plain numbers, without touching a
 * widget. The result of layout() is what drag() later needs, and drag() passes each moved offset
 * through clampOffset().
 */
#include "ui/kit/form_modal_geometry.h"

#include "ui/kit/kit_clamp.h"

#include <algorithm>

FormModalLayout FormModalGeometry::layout(const ModalMetrics& metrics, const FormModalSizing& sizing)
{
    FormModalLayout l;
    l.mobile = metrics.raw.size.width() < 768;
    l.phone = modalIsPhoneView(metrics);
    l.floating = l.mobile || l.phone;
    l.safeSize = l.floating ? modalFloatingSafeSize(metrics) : modalSafeSize(metrics);
    l.margin = l.mobile ? 16 : 28;
    l.padding = l.mobile ? 16 : 24;

    // On mobile a safe width of 360 leaves 360 - 2 * 16 = 328, so the default 320 fits; a safe
    // width of 300 leaves 268 and the window shrinks to that.
    const double room = std::max(0.0, l.safeSize.width() - 2 * l.margin);
    const double wanted = sizing.width.value_or(sizing.minWidth);
    const double bounded = kitClampOr(wanted, 0, std::max(0.0, sizing.maxWidth), 0);
    l.width = kitClampOr(bounded, 0, room, 0);

    l.maxHeight = std::max(0.0, sizing.maxHeightFactor * l.safeSize.height());
    l.minHeight = l.floating ? 0 : kitClampOr(sizing.minHeight, 0, l.maxHeight, 0);
    if (l.floating) {
        l.floatingInset = modalFloatingInsetPadding(metrics, l.margin, l.mobile ? 12 : 24);
    }
    return l;
}

std::optional<QPointF> FormModalGeometry::clampOffset(QPointF offset, QSizeF safeSize, std::optional<QSizeF> box)
{
    if (!box) {
        return offset;
    }
    // The offset counts from the centre, so half the spare room is the limit each way: a box 400
    // wide in 1200 may move 400 to either side.
    const double halfW = (safeSize.width() - box->width()) / 2;
    const double halfH = (safeSize.height() - box->height()) / 2;
    const auto x = kitClamp(offset.x(), -halfW, halfW);
    const auto y = kitClamp(offset.y(), -halfH, halfH);
    if (!x || !y) {
        return std::nullopt;
    }
    return QPointF(*x, *y);
}

QPointF FormModalGeometry::drag(const FormModalLayout& layout, QPointF offset, QPointF delta, std::optional<QSizeF> box)
{
    if (layout.mobile) {
        return offset;
    }
    return clampOffset(offset + delta, layout.safeSize, box).value_or(offset);
}
