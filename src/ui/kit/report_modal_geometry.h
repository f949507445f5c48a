#pragma once

#include "ui/kit/modal_metrics.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

struct ReportModalSizing
{
    double initialWidth = 1100;
    double initialHeight = 600;
    double minWidth = 240;
    double minHeight = 420;
    bool fillPhone = true;
};

// Geometry of a movable, resizable report window: its offset inside the
// safe area, its size, and whether it is maximised. Every operation takes
// the current host metrics, so a resize of the host is handled by fit().
class ReportModalGeometry
{
public:
    explicit ReportModalGeometry(const ReportModalSizing& sizing);

    // Modes, from the current metrics.
    bool isCompactPhone(const ModalMetrics& m) const;
    bool fillsPhone(const ModalMetrics& m) const;
    bool isNarrow(const ModalMetrics& m) const;
    QSizeF safeSize(const ModalMetrics& m) const;
    QPointF safeOrigin(const ModalMetrics& m) const;
    double outerMargin(const ModalMetrics& m) const;
    bool canDrag(const ModalMetrics& m) const;
    bool showsResizeHandles(const ModalMetrics& m) const;
    bool showsMaximizeButton(const ModalMetrics& m) const { return !isCompactPhone(m); }

    // Placement at first display; does nothing once placed.
    void place(const ModalMetrics& m);
    // Brings the window back into the current safe area.
    void fit(const ModalMetrics& m);

    void toggleMaximize(const ModalMetrics& m);
    void drag(const ModalMetrics& m, QPointF delta);
    void resizeRight(const ModalMetrics& m, double dx);
    void resizeBottom(const ModalMetrics& m, double dy);
    void resizeCorner(const ModalMetrics& m, QPointF delta);
    void resizeLeft(const ModalMetrics& m, double dx);

    // Inset of the dialog in the compact phone placement.
    ModalEdgeInsets compactInset(const ModalMetrics& m) const;

    QPointF offset() const { return _offset; }
    QSizeF size() const { return _size; }
    bool maximized() const { return _maximized; }
    bool initialised() const { return _initialised; }
    const ReportModalSizing& sizing() const { return _sizing; }

private:
    void applyCompactPhoneSize(const ModalMetrics& m, double roomWidth, double roomHeight);

    ReportModalSizing _sizing;
    QPointF _offset;
    QSizeF _size;
    bool _maximized = false;
    std::optional<QPointF> _restoreOffset;
    std::optional<QSizeF> _restoreSize;
    bool _initialised = false;
};
