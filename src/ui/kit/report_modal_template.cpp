/*
 * Shows the state of a ReportModalGeometry as a real dialog. User actions (header drag steps,
 * handle drags, the maximise button or a double click) first change the geometry, then
 * applyGeometry() copies the result to the widgets. relayout() does the same for a changed host,
 * fitting the geometry first. Host metrics are read afresh for each action, and limits are left to
 * the geometry, so an action that is not allowed just applies the old state again.
 */
#include "ui/kit/report_modal_template.h"
#include "core/i18n/text_keys.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_translate.h"
#include "ui/kit/my_container.h"
#include "ui/kit/my_text.h"
#include "ui/kit/report_modal_resize_handle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {
// These names are also the keys that resizeBy(), placeHandles() and the handles compare against,
// so a change here must be made there too.
const QStringList kEdges = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("bottom"),
                            QStringLiteral("corner")};
} // namespace

ReportModalTemplate::ReportModalTemplate(QWidget* context, const QString& title, QWidget* child,
                                         const ReportModalSizing& sizing)
    : KitModalFrame(context, QStringLiteral("reportModalSurface"), QStringLiteral("reportModalHeader"))
    , _geometry(sizing)
    , _child(child)
    , _title(makeTitle(title))
    , _maximize(new KitIconButton(KitGlyph::maximize, 18, 6))
    , _close(new KitIconButton(KitGlyph::close, 18, 6))
    , _bodyBox(new QWidget)
{
    setWindowTitle(title);

    QHBoxLayout* headerLayout = this->headerLayout();
    headerLayout->addWidget(_title, 1);
    headerLayout->addSpacing(8);
    _maximize->setObjectName(QStringLiteral("reportModalMaximize"));
    headerLayout->addWidget(_maximize, 0, Qt::AlignVCenter);
    headerLayout->addSpacing(4);
    _close->setObjectName(QStringLiteral("reportModalClose"));
    _close->setToolTip(kitTranslate(TR_KEY("rpt_modal_close")));
    headerLayout->addWidget(_close, 0, Qt::AlignVCenter);
    connect(_maximize, &QAbstractButton::clicked, this, &ReportModalTemplate::toggleMaximize);
    connect(_close, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* bodyLayout = new QVBoxLayout(_bodyBox);
    bodyLayout->setSpacing(0);
    if (_child) {
        bodyLayout->addWidget(_child, 1);
    }
    columnLayout()->addWidget(_bodyBox, 1);

    for (const QString& edge : kEdges) {
        // The edge is captured by value because the loop variable is gone by the time a drag calls
        // back.
        auto* handle = new ReportModalResizeHandle(edge, [this, edge](QPointF d) { resizeBy(edge, d); }, surface());
        _handles.append(handle);
    }

    new ThemeRebuildMixin(this, [this] {
        // The maximise button needs no line here, as applyGeometry() sets its tooltip again.
        _close->setToolTip(kitTranslate(TR_KEY("rpt_modal_close")));
        applyGeometry();
        update();
    });
    // Has to come last: applyGeometry() uses the body's layout, both buttons and the handles
    // created above.
    relayout();
}

QWidget* ReportModalTemplate::resizeHandle(const QString& edge) const
{
    for (ReportModalResizeHandle* handle : _handles) {
        if (handle->edge() == edge) {
            return handle;
        }
    }
    return nullptr;
}

void ReportModalTemplate::relayout()
{
    const ModalMetrics m = metrics();
    if (!_geometry.initialised()) {
        _geometry.place(m);
    }
    // Needed even right after place(), which has no compact phone case; fit() replaces its result
    // with the compact size.
    _geometry.fit(m);
    applyGeometry();
}

void ReportModalTemplate::applyGeometry()
{
    const ModalMetrics m = metrics();
    const bool compact = _geometry.isCompactPhone(m);
    const bool fills = _geometry.fillsPhone(m);
    const bool narrow = _geometry.isNarrow(m);

    surface()->setBorderRadiusAll(fills ? 0 : 8);
    if (!narrow && !compact) {
        headerLayout()->setContentsMargins(20, 12, 12, 12);
    } else {
        headerLayout()->setContentsMargins(12, 8, 4, 8);
    }
    _maximize->setVisible(_geometry.showsMaximizeButton(m));
    _maximize->setGlyph(_geometry.maximized() ? KitGlyph::restore : KitGlyph::maximize);
    _maximize->setToolTip(kitTranslate(_geometry.maximized() ? TR_KEY("rpt_modal_restore")
                                                             : TR_KEY("rpt_modal_maximize")));
    header()->setCursor(_geometry.canDrag(m) ? Qt::SizeAllCursor : Qt::ArrowCursor);

    QMargins body(20, 12, 20, 20);
    if (fills) {
        // The inset is rounded up so that a fraction of a pixel is not lost: 20.5 gives a bottom
        // margin of 31.
        body = QMargins(6, 8, 6, 10 + int(std::ceil(modalContentBottomInset(m))));
    } else if (compact) {
        body = QMargins(12, 10, 12, 12);
    }
    _bodyBox->layout()->setContentsMargins(body);

    const QRect host = hostRect();
    QRectF target;
    if (compact) {
        const ModalEdgeInsets in = _geometry.compactInset(m);
        const QRectF area = QRectF(host).adjusted(in.left, in.top, -in.right, -in.bottom);
        // Cuts the stored size to the area and centres it there, ignoring the stored offset. For a
        // 400 x 800 host at (0, 0) with insets of 16 and a size of 368 x 600, the dialog lands at
        // (16, 100).
        const QSizeF s(std::min(_geometry.size().width(), area.width()),
                       std::min(_geometry.size().height(), area.height()));
        target = QRectF(area.center().x() - s.width() / 2, area.center().y() - s.height() / 2, s.width(), s.height());
    } else {
        // The offset counts from the safe area, not the host corner. A host at (100, 50) with a
        // top padding of 24, no left padding and an offset of (8, 8) puts the window at (108, 82).
        target = QRectF(QPointF(host.topLeft()) + _geometry.safeOrigin(m) + _geometry.offset(), _geometry.size());
    }
    setGeometry(target.toRect());
    const bool handles = _geometry.showsResizeHandles(m);
    for (ReportModalResizeHandle* handle : _handles) {
        handle->setVisible(handles);
    }
    // Called directly as well as from resizeEvent(), since showing or hiding handles need not
    // change the window's size.
    placeHandles();
}

void ReportModalTemplate::placeHandles()
{
    const int w = surface()->width();
    const int h = surface()->height();
    for (ReportModalResizeHandle* handle : _handles) {
        const QString& edge = handle->edge();
        if (edge == QLatin1String("left")) {
            // The strips are 6 thick and stop 18 short of the bottom or right end, where the
            // corner handle sits. On an 800 x 600 surface this one spans y 6 to 582, and the
            // corner starts at 582. The max() keeps the length from going negative on a tiny
            // surface.
            handle->setGeometry(0, 6, 6, std::max(0, h - 6 - 18));
        } else if (edge == QLatin1String("right")) {
            handle->setGeometry(w - 6, 6, 6, std::max(0, h - 6 - 18));
        } else if (edge == QLatin1String("bottom")) {
            handle->setGeometry(6, h - 6, std::max(0, w - 6 - 18), 6);
        } else {
            handle->setGeometry(w - 18, h - 18, 18, 18);
        }
        // Keeps the handle above its siblings on the surface, which would otherwise take its mouse
        // events.
        handle->raise();
    }
}

void ReportModalTemplate::toggleMaximize()
{
    _geometry.toggleMaximize(metrics());
    applyGeometry();
}

void ReportModalTemplate::dragBy(QPointF delta)
{
    _geometry.drag(metrics(), delta);
    applyGeometry();
}

void ReportModalTemplate::resizeBy(const QString& edge, QPointF delta)
{
    const ModalMetrics m = metrics();
    if (edge == QLatin1String("left")) {
        _geometry.resizeLeft(m, delta.x());
    } else if (edge == QLatin1String("right")) {
        _geometry.resizeRight(m, delta.x());
    } else if (edge == QLatin1String("bottom")) {
        _geometry.resizeBottom(m, delta.y());
    } else {
        // Any other name is treated as the corner and moves both the right and bottom edges.
        _geometry.resizeCorner(m, delta);
    }
    applyGeometry();
}

void ReportModalTemplate::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeHandles();
}

bool ReportModalTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()) {
        if (event->type() == QEvent::Paint) {
            // Painting on the header from here is allowed because the header is in the middle of
            // its own paint event. The filter runs before the header's handler, so whatever that
            // draws lies on top.
            QPainter p(header());
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(KitPalette::current().divider, 0.5));
            // Centres the 0.5 wide pen a quarter pixel above the bottom, so the whole line stays
            // inside: at height 48 it covers 47.5 to 48.
            const double y = header()->height() - 0.25;
            p.drawLine(QPointF(0, y), QPointF(header()->width(), y));
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            toggleMaximize();
            // Stops the double click here, so neither the base filter nor the header handles it as
            // well.
            return true;
        }
    }
    return KitModalFrame::eventFilter(watched, event);
}

#include "moc_report_modal_template.cpp"
