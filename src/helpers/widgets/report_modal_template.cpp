/*
 * Builds a frameless, window-modal dialog with a header, a body and four resize handles, and
 * computes its rectangle instead of leaving it to the layout. Dragging the header, pulling a
 * handle or toggling maximize changes the state in _geometry, and applyGeometry then turns that
 * state into margins, visibility and a window rectangle. Changes of the host window arrive through
 * the event filter and lead to a delayed relayout, which fits the state to the new metrics before
 * applying it.
 */
#include "helpers/widgets/report_modal_template.h"

#include "helpers/theme/theme_rebuild_mixin.h"
#include "helpers/widgets/kit_icon_button.h"
#include "helpers/widgets/kit_palette.h"
#include "helpers/widgets/kit_translate.h"
#include "helpers/widgets/modal_host.h"
#include "helpers/widgets/my_container.h"
#include "helpers/widgets/my_text.h"
#include "helpers/widgets/report_modal_resize_handle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Each name goes to a handle and comes back as a string compared in placeHandles and resizeBy.
// Both treat whatever is not left, right or bottom as the corner, so a new name needs a branch in
// each.
const QStringList kEdges = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("bottom"),
                            QStringLiteral("corner")};
} // namespace

ReportModalTemplate::ReportModalTemplate(QWidget* context, const QString& title, QWidget* child,
                                         const ReportModalSizing& sizing)
    : QDialog(ModalHost::window(context), Qt::Dialog | Qt::FramelessWindowHint)
    , _host(ModalHost::window(context))
    , _geometry(sizing)
    , _child(child)
    , _surface(new MyContainer)
    , _header(new QWidget)
    , _title(MyText::data(title, MyTextType::titleLarge))
    , _maximize(new KitIconButton(KitGlyph::maximize, 18, 6))
    , _close(new KitIconButton(KitGlyph::close, 18, 6))
    , _bodyBox(new QWidget)
{
    // Lets what lies behind the dialog show through outside the rounded corners of the surface.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // By default a top-level layout imposes its minimum size on the window, which could override
    // the size that applyGeometry sets.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addWidget(_surface);

    _surface->setObjectName(QStringLiteral("reportModalSurface"));
    _surface->setPaddingAll(0);
    _surface->setBordered(false);
    _surface->setClip(true);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    _surface->setChild(column);

    _header->setObjectName(QStringLiteral("reportModalHeader"));
    // The header is a plain QWidget, so its bottom line, dragging and double click are handled in
    // eventFilter.
    _header->installEventFilter(this);
    auto* headerLayout = new QHBoxLayout(_header);
    headerLayout->setSpacing(0);
    _title->setFontWeight(600);
    _title->setMaxLines(1);
    _title->setOverflow(MyTextOverflow::ellipsis);
    _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    headerLayout->addWidget(_title, 1);
    headerLayout->addSpacing(8);
    _maximize->setObjectName(QStringLiteral("reportModalMaximize"));
    headerLayout->addWidget(_maximize, 0, Qt::AlignVCenter);
    headerLayout->addSpacing(4);
    _close->setObjectName(QStringLiteral("reportModalClose"));
    _close->setToolTip(kitTranslate(QStringLiteral("rpt_modal_close")));
    headerLayout->addWidget(_close, 0, Qt::AlignVCenter);
    connect(_maximize, &QAbstractButton::clicked, this, &ReportModalTemplate::toggleMaximize);
    connect(_close, &QAbstractButton::clicked, this, &QDialog::reject);
    columnLayout->addWidget(_header);

    auto* bodyLayout = new QVBoxLayout(_bodyBox);
    bodyLayout->setSpacing(0);
    if (_child) {
        bodyLayout->addWidget(_child, 1);
    }
    columnLayout->addWidget(_bodyBox, 1);

    for (const QString& edge : kEdges) {
        // Handles are children of the surface but in no layout, so placeHandles has to position
        // them. The edge is captured by value because the callback outlives the loop.
        auto* handle = new ReportModalResizeHandle(edge, [this, edge](QPointF d) { resizeBy(edge, d); }, _surface);
        _handles.append(handle);
    }

    if (_host) {
        _host->installEventFilter(this);
    }
    // applyGeometry renews the maximize tooltip and glyph but not the close tooltip, which is
    // therefore translated again here.
    new ThemeRebuildMixin(this, [this] {
        _close->setToolTip(kitTranslate(QStringLiteral("rpt_modal_close")));
        applyGeometry();
        update();
    });
    relayout();
}

// Returns null for a name that no handle carries.
QWidget* ReportModalTemplate::resizeHandle(const QString& edge) const
{
    for (ReportModalResizeHandle* handle : _handles) {
        if (handle->edge() == edge) {
            return handle;
        }
    }
    return nullptr;
}

// An override replaces the host's metrics in every later calculation until it is set to an empty
// optional again.
void ReportModalTemplate::setMetricsOverride(std::optional<ModalMetrics> metrics)
{
    _metricsOverride = std::move(metrics);
    relayout();
}

ModalMetrics ReportModalTemplate::metrics() const
{
    return _metricsOverride ? *_metricsOverride : ModalHost::metrics(_host);
}

// The initial placement happens just once, as long as the geometry is not initialised. Later calls
// go straight to fitting the existing state, so a host resize does not start over from the initial
// position.
void ReportModalTemplate::relayout()
{
    const ModalMetrics m = metrics();
    if (!_geometry.initialised()) {
        _geometry.place(m);
    }
    _geometry.fit(m);
    applyGeometry();
}

void ReportModalTemplate::applyGeometry()
{
    // Read once, so that all decisions below rest on the same metrics.
    const ModalMetrics m = metrics();
    const bool compact = _geometry.isCompactPhone(m);
    const bool fills = _geometry.fillsPhone(m);
    const bool narrow = _geometry.isNarrow(m);

    _surface->setBorderRadiusAll(fills ? 0 : 8);
    auto* headerLayout = static_cast<QHBoxLayout*>(_header->layout());
    if (!narrow && !compact) {
        headerLayout->setContentsMargins(20, 12, 12, 12);
    } else {
        headerLayout->setContentsMargins(12, 8, 4, 8);
    }
    _maximize->setVisible(_geometry.showsMaximizeButton(m));
    _maximize->setGlyph(_geometry.maximized() ? KitGlyph::restore : KitGlyph::maximize);
    _maximize->setToolTip(kitTranslate(_geometry.maximized() ? QStringLiteral("rpt_modal_restore")
                                                             : QStringLiteral("rpt_modal_maximize")));
    _header->setCursor(_geometry.canDrag(m) ? Qt::SizeAllCursor : Qt::ArrowCursor);

    QMargins body(20, 12, 20, 20);
    if (fills) {
        // The bottom inset is rounded up so that a fraction of a pixel is not lost: an inset of
        // 20.3 gives a margin of 10 + 21 = 31.
        body = QMargins(6, 8, 6, 10 + int(std::ceil(modalContentBottomInset(m))));
    } else if (compact) {
        body = QMargins(12, 10, 12, 12);
    }
    _bodyBox->layout()->setContentsMargins(body);

    // With an override the host rectangle starts at the origin and takes the raw size, so the
    // result does not depend on where the real window is on the screen.
    const QRect host = _metricsOverride ? QRect(QPoint(0, 0), _metricsOverride->raw.size.toSize())
                                        : ModalHost::globalRect(_host);
    QRectF target;
    // The compact form ignores the stored offset: the dialog is capped to the inset area and
    // centred in it. In an area 360 wide, a stored width of 400 becomes 360, while 300 stays and
    // leaves 30 on each side.
    if (compact) {
        const ModalEdgeInsets in = _geometry.compactInset(m);
        const QRectF area = QRectF(host).adjusted(in.left, in.top, -in.right, -in.bottom);
        const QSizeF s(std::min(_geometry.size().width(), area.width()),
                       std::min(_geometry.size().height(), area.height()));
        target = QRectF(area.center().x() - s.width() / 2, area.center().y() - s.height() / 2, s.width(), s.height());
    } else {
        // The dialog is a window of its own, so its position starts from the host's top left
        // corner, to which the safe origin and the user's offset are added.
        target = QRectF(QPointF(host.topLeft()) + _geometry.safeOrigin(m) + _geometry.offset(), _geometry.size());
    }
    setGeometry(target.toRect());
    const bool handles = _geometry.showsResizeHandles(m);
    for (ReportModalResizeHandle* handle : _handles) {
        handle->setVisible(handles);
    }
    // A change that merely moves the window brings no resize event, so the handles are placed here
    // as well as in resizeEvent.
    placeHandles();
}

// The strips are 6 pixels thick, start 6 pixels in and stop where the 18 pixel corner square
// begins. With a surface 400 high, a side strip runs from 6 to 382 and the corner from 382 to 400.
// The lengths are held at zero or above for very small surfaces, and raising keeps the handles
// above the content that fills the surface.
void ReportModalTemplate::placeHandles()
{
    const int w = _surface->width();
    const int h = _surface->height();
    for (ReportModalResizeHandle* handle : _handles) {
        const QString& edge = handle->edge();
        if (edge == QLatin1String("left")) {
            handle->setGeometry(0, 6, 6, std::max(0, h - 6 - 18));
        } else if (edge == QLatin1String("right")) {
            handle->setGeometry(w - 6, 6, 6, std::max(0, h - 6 - 18));
        } else if (edge == QLatin1String("bottom")) {
            handle->setGeometry(6, h - 6, std::max(0, w - 6 - 18), 6);
        } else {
            handle->setGeometry(w - 18, h - 18, 18, 18);
        }
        handle->raise();
    }
}

void ReportModalTemplate::toggleMaximize()
{
    _geometry.toggleMaximize(metrics());
    applyGeometry();
}

// The delta is the step since the previous mouse move, not the distance from the press.
void ReportModalTemplate::dragBy(QPointF delta)
{
    _geometry.drag(metrics(), delta);
    applyGeometry();
}

// The side edges use the horizontal part of the delta, the bottom edge the vertical part, and the
// corner both.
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
        _geometry.resizeCorner(m, delta);
    }
    applyGeometry();
}

// A host change can bring a move and a resize together; the flag merges them into one relayout,
// run once control is back in the event loop. With the dialog as context object, the timer is
// dropped if the dialog is destroyed first.
void ReportModalTemplate::scheduleRelayout()
{
    if (_relayoutPending) {
        return;
    }
    _relayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        _relayoutPending = false;
        relayout();
    });
}

// The host may have changed since construction, so the geometry is computed afresh before the
// dialog appears.
void ReportModalTemplate::showEvent(QShowEvent* event)
{
    relayout();
    QDialog::showEvent(event);
}

void ReportModalTemplate::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeHandles();
}

bool ReportModalTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            scheduleRelayout();
        }
    } else if (watched == _header) {
        switch (event->type()) {
        // The filter runs before the header's own paint handling, and the event is passed on
        // afterwards. The line is 0.5 thick and centred 0.25 above the bottom edge: in a header 48
        // high it covers 47.5 to 48.
        case QEvent::Paint: {
            QPainter p(_header);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(KitPalette::current().divider, 0.5));
            const double y = _header->height() - 0.25;
            p.drawLine(QPointF(0, y), QPointF(_header->width(), y));
            break;
        }
        // Qt delivers a double click in place of the second press, so toggling does not also start
        // a drag.
        case QEvent::MouseButtonDblClick:
            toggleMaximize();
            return true;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                _dragging = true;
                // Global coordinates are needed because the header moves with the window; a local
                // position would shift with every step of the drag.
                _dragLast = e->globalPosition();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (_dragging) {
                auto* e = static_cast<QMouseEvent*>(event);
                const QPointF now = e->globalPosition();
                dragBy(now - _dragLast);
                // Moving the reference point along makes each delta a single step: from 100 to 108
                // and then 111 gives 8 and 3, not 8 and 11.
                _dragLast = now;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            _dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
