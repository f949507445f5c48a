#pragma once

#include "ui/kit/modal_metrics.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

// Size bounds a caller gives a form window.
struct FormModalSizing
{
    double maxWidth = 380;
    double minWidth = 320;
    std::optional<double> width{};
    double minHeight = 0;
    double maxHeightFactor = 0.9; // of the safe height
};

// Where and how large a form window is, from the host's metrics.
struct FormModalLayout
{
    bool mobile = false;   // the view is narrower than 768
    bool phone = false;    // the shorter side is below 600
    bool floating = false; // mobile or phone: floats above the keyboard
    QSizeF safeSize;
    double margin = 28;  // side margin
    double padding = 24; // inner spacing
    double width = 0;    // the window is exactly this wide
    double minHeight = 0;
    double maxHeight = 0;
    ModalEdgeInsets floatingInset; // only in the floating placement
};

class FormModalGeometry
{
public:
    static FormModalLayout layout(const ModalMetrics& metrics, const FormModalSizing& sizing);

    // The offset from the centre clamped so the window box stays inside the
    // safe area. Without a laid-out box the offset passes unchanged; when
    // the box is larger than the safe area on an axis, nothing (the caller
    // keeps its previous offset).
    static std::optional<QPointF> clampOffset(QPointF offset, QSizeF safeSize, std::optional<QSizeF> box);

    // One drag step on the header: the new offset (the old one when the
    // step is refused).
    static QPointF drag(const FormModalLayout& layout, QPointF offset, QPointF delta, std::optional<QSizeF> box);
};
