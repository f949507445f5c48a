/*
 * Works out where a report window sits and how large it is, as plain numbers with no widget
 * involved. The metrics passed to each call decide whether the window fills a narrow host, takes
 * the compact phone form or floats. place() must run before fit() has any effect. After that,
 * drag, resize and maximise steps change the stored offset and size, and fit() pulls them back
 * into the room the host leaves.
 */
#include "ui/kit/report_modal_geometry.h"

#include "ui/kit/kit_clamp.h"

#include <algorithm>

ReportModalGeometry::ReportModalGeometry(const ReportModalSizing& sizing)
    : _sizing(sizing)
{
}

bool ReportModalGeometry::isCompactPhone(const ModalMetrics& m) const
{
    return !_sizing.fillPhone && modalIsPhoneView(m);
}

QSizeF ReportModalGeometry::safeSize(const ModalMetrics& m) const
{
    if (isCompactPhone(m)) {
        return m.ambient ? m.ambient->size : m.raw.size;
    }
    return _sizing.fillPhone ? modalSafeSize(m) : modalFloatingSafeSize(m);
}

QPointF ReportModalGeometry::safeOrigin(const ModalMetrics& m) const
{
    const ModalViewMetrics& ambient = m.ambient ? *m.ambient : m.raw;
    return QPointF(ambient.padding.left, ambient.padding.top);
}

bool ReportModalGeometry::fillsPhone(const ModalMetrics& m) const
{
    return _sizing.fillPhone && safeSize(m).width() < 600;
}

bool ReportModalGeometry::isNarrow(const ModalMetrics& m) const
{
    return safeSize(m).width() < 600;
}

double ReportModalGeometry::outerMargin(const ModalMetrics& m) const
{
    if (fillsPhone(m)) {
        return 0;
    }
    // With fillPhone on, a narrow host has already returned 0 above, so 16 is reached only with it
    // off.
    if (isCompactPhone(m) || isNarrow(m)) {
        return 16;
    }
    return 8;
}

bool ReportModalGeometry::canDrag(const ModalMetrics& m) const
{
    return !_maximized && !isNarrow(m) && !isCompactPhone(m);
}

bool ReportModalGeometry::showsResizeHandles(const ModalMetrics& m) const
{
    return !_maximized && !isNarrow(m) && !isCompactPhone(m);
}

void ReportModalGeometry::place(const ModalMetrics& m)
{
    if (_initialised) {
        return;
    }
    const QSizeF s = safeSize(m);
    const double margin = outerMargin(m);
    const double rw = std::max(0.0, s.width() - 2 * margin);
    const double rh = std::max(0.0, s.height() - 2 * margin);
    if (fillsPhone(m)) {
        _size = QSizeF(rw, rh);
        _offset = QPointF(margin, margin);
        // Starting filled counts as maximised, so fit() lets the window cover a host that later
        // grows wide.
        _maximized = true;
    } else {
        // The lower bounds never exceed the room, so these clamps are defined.
        const double w = kitClampOr(_sizing.initialWidth, std::min(_sizing.minWidth, rw), rw, rw);
        const double h = kitClampOr(_sizing.initialHeight, std::min(_sizing.minHeight, rh), rh, rh);
        // With the default sizing in a 1000 x 800 safe area the margin is 8 and the room 984 x
        // 784, which gives a size of 984 x 600 at offset (8, 100).
        _size = QSizeF(w, h);
        _offset = QPointF(std::max(0.0, (s.width() - w) / 2), std::max(0.0, (s.height() - h) / 2));
    }
    _initialised = true;
}

ModalEdgeInsets ReportModalGeometry::compactInset(const ModalMetrics& m) const
{
    return modalFloatingInsetPadding(m);
}

void ReportModalGeometry::applyCompactPhoneSize(const ModalMetrics& m, double rw, double rh)
{
    const bool landscape = m.raw.size.width() > m.raw.size.height();
    const double wanted = landscape ? 0.88 * rw : _sizing.initialWidth;
    // The minimum width is first cut to the room, so the lower bound cannot pass the upper one.
    // With 300 of room in portrait, a wanted 1100 becomes 300.
    const double w = kitClampOr(wanted, kitClampOr(_sizing.minWidth, 0, rw, 0), rw, rw);
    const double h = kitClampOr(_sizing.initialHeight, 0, rh, 0);
    _size = QSizeF(w, h);
    // ReportModalTemplate centres the compact dialog itself, so no offset is kept here.
    _offset = QPointF(0, 0);
    _maximized = false;
}

void ReportModalGeometry::fit(const ModalMetrics& m)
{
    if (!_initialised) {
        return;
    }
    const QSizeF s = safeSize(m);
    if (isCompactPhone(m)) {
        const ModalEdgeInsets inset = compactInset(m);
        const double ambientBottom = m.ambient ? m.ambient->viewInsets.bottom : 0;
        const double rw = std::max(0.0, s.width() - inset.left - inset.right);
        const double rh = std::max(0.0, s.height() - inset.top - inset.bottom - ambientBottom);
        applyCompactPhoneSize(m, rw, rh);
        return;
    }
    const double margin = outerMargin(m);
    const double rw = std::max(0.0, s.width() - 2 * margin);
    const double rh = std::max(0.0, s.height() - 2 * margin);
    // A maximised window takes the new room in full. On a narrow host that is not to be filled, it
    // is clamped below like any other.
    if (fillsPhone(m) || (_maximized && !isNarrow(m))) {
        _size = QSizeF(rw, rh);
        _offset = QPointF(margin, margin);
        return;
    }
    const double w = kitClampOr(_size.width(), kitClampOr(_sizing.minWidth, 0, rw, 0), rw, rw);
    const double h = kitClampOr(_size.height(), kitClampOr(_sizing.minHeight, 0, rh, 0), rh, rh);
    _size = QSizeF(w, h);
    // Uses the size just clamped, so the far edge stays inside: a window 500 wide at x 400 in an
    // 800 wide area moves to x 300.
    _offset = QPointF(kitClampOr(_offset.x(), 0, std::max(0.0, s.width() - w), 0),
                      kitClampOr(_offset.y(), 0, std::max(0.0, s.height() - h), 0));
}

void ReportModalGeometry::toggleMaximize(const ModalMetrics& m)
{
    if (isNarrow(m) || isCompactPhone(m)) {
        return;
    }
    if (_maximized) {
        // After a start in filled mode nothing has been saved; the window then keeps its size and
        // only leaves the maximised state.
        if (_restoreOffset && _restoreSize) {
            _offset = *_restoreOffset;
            _size = *_restoreSize;
        }
        // Must be cleared before fit(), which would otherwise set the full size again.
        _maximized = false;
        // A restore geometry saved in a larger host may no longer fit.
        fit(m);
        return;
    }
    _restoreOffset = _offset;
    _restoreSize = _size;
    const QSizeF s = safeSize(m);
    const double margin = outerMargin(m);
    _offset = QPointF(margin, margin);
    _size = QSizeF(std::max(0.0, s.width() - 2 * margin), std::max(0.0, s.height() - 2 * margin));
    _maximized = true;
}

void ReportModalGeometry::drag(const ModalMetrics& m, QPointF delta)
{
    if (!canDrag(m)) {
        return;
    }
    const QSizeF s = safeSize(m);
    _offset = QPointF(kitClampOr(_offset.x() + delta.x(), 0, std::max(0.0, s.width() - _size.width()), _offset.x()),
                      kitClampOr(_offset.y() + delta.y(), 0, std::max(0.0, s.height() - _size.height()), _offset.y()));
}

void ReportModalGeometry::resizeRight(const ModalMetrics& m, double dx)
{
    if (!showsResizeHandles(m)) {
        return;
    }
    const QSizeF s = safeSize(m);
    // The left edge stays put, so the width can grow only into the space right of the offset; the
    // current width is the fallback.
    _size.setWidth(kitClampOr(_size.width() + dx, _sizing.minWidth, s.width() - _offset.x(), _size.width()));
}

void ReportModalGeometry::resizeBottom(const ModalMetrics& m, double dy)
{
    if (!showsResizeHandles(m)) {
        return;
    }
    const QSizeF s = safeSize(m);
    _size.setHeight(kitClampOr(_size.height() + dy, _sizing.minHeight, s.height() - _offset.y(), _size.height()));
}

void ReportModalGeometry::resizeCorner(const ModalMetrics& m, QPointF delta)
{
    resizeRight(m, delta.x());
    resizeBottom(m, delta.y());
}

void ReportModalGeometry::resizeLeft(const ModalMetrics& m, double dx)
{
    if (!showsResizeHandles(m)) {
        return;
    }
    // The right edge is the fixed point. With offset 100 and width 500 it lies at 600: a dx of 50
    // gives width 450 at offset 150, and a dx of -200 stops at width 600 and offset 0.
    const double right = _offset.x() + _size.width();
    const auto width = kitClamp(_size.width() - dx, _sizing.minWidth, right);
    if (!width) {
        return;
    }
    _size.setWidth(*width);
    _offset.setX(right - *width);
}
