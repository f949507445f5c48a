#pragma once

#include "ui/kit/kit_click_shield.h"
#include "ui/kit/kit_deferred_call.h"
#include "ui/kit/modal_metrics.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <optional>

class MyContainer;
class MyText;
class QHBoxLayout;
class QVBoxLayout;

// The chrome the kit's modal windows share: a frameless, window-modal
// dialog over its host window, drawn as one rounded surface holding a
// header and, below it, the body the subclass adds. The header drags the
// window; a change of the host's size or place, and any change of the
// metrics to place by, lays the window out again. A window closed by a
// click keeps the rest of that click, and the next click of the same double
// click, from the windows beneath (KitClickShield).
class KitModalFrame : public QDialog
{
    Q_OBJECT

public:
    QWidget* header() const { return _header; }

    // Metrics to place by instead of the host window's (tests, touch hosts).
    void setMetricsOverride(std::optional<ModalMetrics> metrics);
    ModalMetrics metrics() const;

    // Lays the window out again for the current host and content.
    virtual void relayout() = 0;
    // One drag step of the header.
    virtual void dragBy(QPointF delta) = 0;

    // Closes with `result`; shields the windows beneath from the rest of
    // the click that closed it, when a click did.
    void done(int result) override;

protected:
    // `surfaceName` and `headerName` name the surface and the header.
    KitModalFrame(QWidget* context, const QString& surfaceName, const QString& headerName);

    // A header title: one line, elided, taking the room left.
    static MyText* makeTitle(const QString& text);

    QWidget* host() const { return _host; }
    // The host's client area in global coordinates (at the origin, with an
    // override's size, under a metrics override).
    QRect hostRect() const;
    MyContainer* surface() const { return _surface; }
    QHBoxLayout* headerLayout() const;
    // The surface's column: the header, then what the subclass adds.
    QVBoxLayout* columnLayout() const { return _column; }

    // Lays out again after the current events (several requests, once).
    void scheduleRelayout();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool dragHeader(QEvent* event);

    QPointer<QWidget> _host;
    MyContainer* _surface;
    QWidget* _header;
    QVBoxLayout* _column;
    std::optional<ModalMetrics> _metricsOverride;
    KitDeferredCall _relayoutCall;
    bool _dragging = false;
    QPointF _dragLast;
    // The last press on this window, and when it came.
    KitClickShield::Press _lastPress;
    QElapsedTimer _sinceLastPress;
};
