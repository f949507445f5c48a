#pragma once

#include "ui/kit/kit_modal_frame.h"
#include "ui/kit/report_modal_geometry.h"

class KitIconButton;
class MyText;
class ReportModalResizeHandle;

// A window for wide or long content (report tables, documents, previews)
// that behaves like a small window inside the application window: it opens
// centred at the caller's size, is dragged by its header, resized by its
// left, right and bottom edges and its bottom-right corner, maximised and
// restored (header button or double click), and is fitted back into the
// host whenever the host changes size. On a narrow host it fills it. The
// close button rejects the dialog; the body brings its own buttons.
class ReportModalTemplate : public KitModalFrame
{
    Q_OBJECT

public:
    ReportModalTemplate(QWidget* context, const QString& title, QWidget* child, const ReportModalSizing& sizing);

    QWidget* body() const { return _child; }
    MyText* titleText() const { return _title; }
    KitIconButton* maximizeButton() const { return _maximize; }
    KitIconButton* closeButton() const { return _close; }
    QWidget* resizeHandle(const QString& edge) const; // "left", "right", "bottom", "corner"

    const ReportModalGeometry& geometryState() const { return _geometry; }

    void toggleMaximize();
    void dragBy(QPointF delta) override;
    // Resize steps by edge, as the handles do.
    void resizeBy(const QString& edge, QPointF delta);

    // Fits the geometry to the host and applies it.
    void relayout() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyGeometry();
    void placeHandles();

    ReportModalGeometry _geometry;
    QWidget* _child;
    MyText* _title;
    KitIconButton* _maximize;
    KitIconButton* _close;
    QWidget* _bodyBox;
    QList<ReportModalResizeHandle*> _handles;
};
