/*
 * Builds a frameless dialog and sets its geometry by hand instead of letting the layout size the
 * window. relayout() is where size and position are worked out: it gets the metrics, has
 * FormModalGeometry turn them into a layout, measures header and content, then moves the window.
 * Showing, dragging and a metrics override call it directly, while host moves, host resizes and
 * content layout requests reach it through eventFilter() and a deferred call. _offset holds the
 * drag distance from the centred position and is kept between calls.
 */
#include "helpers/widgets/form_modal_template.h"

#include "helpers/theme/theme_rebuild_mixin.h"
#include "helpers/widgets/kit_clamp.h"
#include "helpers/widgets/kit_icon_button.h"
#include "helpers/widgets/kit_palette.h"
#include "helpers/widgets/modal_host.h"
#include "helpers/widgets/my_container.h"
#include "helpers/widgets/my_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// Members are initialised in declaration order, so _content must stay declared before
// _contentLayout, which is built on it.
FormModalTemplate::FormModalTemplate(QWidget* context, QWidget* child, Options options)
    : QDialog(ModalHost::window(context), Qt::Dialog | Qt::FramelessWindowHint)
    , _host(ModalHost::window(context))
    , _options(std::move(options))
    , _child(child)
    , _surface(new MyContainer)
    , _header(new QWidget)
    , _close(new KitIconButton(KitGlyph::close, 18, 4))
    , _scroll(new QScrollArea)
    , _content(new QWidget)
    , _contentLayout(new QVBoxLayout(_content))
{
    // Lets the area outside the surface's rounded corners show what lies behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);
    if (_options.title) {
        setWindowTitle(*_options.title);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Otherwise the layout would impose its own minimum size on the window and could override the
    // geometry set in relayout().
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addWidget(_surface);

    _surface->setObjectName(QStringLiteral("formModalSurface"));
    _surface->setBorderRadiusAll(8);
    _surface->setPaddingAll(0);
    _surface->setBordered(false);
    _surface->setClip(true);
    _surface->setColor(std::nullopt);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    _surface->setChild(column);

    // Header.
    _header->setObjectName(QStringLiteral("formModalHeader"));
    _header->setCursor(Qt::SizeAllCursor);
    _header->installEventFilter(this);
    auto* headerLayout = new QHBoxLayout(_header);
    headerLayout->setSpacing(0);
    _close->setObjectName(QStringLiteral("formModalClose"));
    connect(_close, &QAbstractButton::clicked, this, &QDialog::reject);
    if (_options.title) {
        _title = MyText::data(*_options.title, MyTextType::titleLarge);
        _title->setFontWeight(600);
        _title->setMaxLines(1);
        _title->setOverflow(MyTextOverflow::ellipsis);
        _title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        headerLayout->addWidget(_title, 1);
        if (_options.headerAction) {
            headerLayout->addSpacing(8);
            headerLayout->addWidget(_options.headerAction, 0, Qt::AlignVCenter);
        }
        headerLayout->addSpacing(8);
        headerLayout->addWidget(_close, 0, Qt::AlignVCenter);
    } else {
        // Without a title the control is not shown, but the header still takes ownership, so it is
        // destroyed with the dialog.
        if (_options.headerAction) {
            _options.headerAction->hide();
            _options.headerAction->setParent(_header);
        }
        headerLayout->addStretch(1);
        headerLayout->addWidget(_close, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    columnLayout->addWidget(_header);

    // Body.
    _scroll->setObjectName(QStringLiteral("formModalBody"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _contentLayout->setSpacing(0);
    if (_child) {
        _contentLayout->addWidget(_child);
    }
    // Takes up spare height when the window is taller than its content, so a child that does not
    // expand stays at the top.
    _contentLayout->addStretch(0);
    _scroll->setWidget(_content);
    // The surface shows through the body (setWidget turns filling on).
    _scroll->viewport()->setAutoFillBackground(false);
    _content->setAutoFillBackground(false);
    // A LayoutRequest on the content tells that its wanted size may have changed.
    _content->installEventFilter(this);
    columnLayout->addWidget(_scroll, 1);

    if (_host) {
        _host->installEventFilter(this);
    }
    new ThemeRebuildMixin(this, [this] { update(); });
    relayout();
}

void FormModalTemplate::setMetricsOverride(std::optional<ModalMetrics> metrics)
{
    _metricsOverride = std::move(metrics);
    relayout();
}

ModalMetrics FormModalTemplate::metrics() const
{
    return _metricsOverride ? *_metricsOverride : ModalHost::metrics(_host);
}

// Wrapped text needs more height in a narrow window, so the height for the real width is preferred
// to the size hint. The result includes the content margins.
int FormModalTemplate::contentHeight(int width) const
{
    if (_content->hasHeightForWidth()) {
        return _content->heightForWidth(width);
    }
    return _content->sizeHint().height();
}

void FormModalTemplate::relayout()
{
    const ModalMetrics m = metrics();
    _layout = FormModalGeometry::layout(m, _options.sizing);
    const int p = int(_layout.padding);

    auto* headerLayout = static_cast<QHBoxLayout*>(_header->layout());
    // Margins count towards the heights measured below, so they must be set first. With a title
    // and a padding of 16 the header gets 16 left, top and bottom but 8 on the right, beside the
    // close icon.
    if (_title) {
        headerLayout->setContentsMargins(p, p, p / 2, p);
    } else {
        headerLayout->setContentsMargins(0, p / 2, p / 2, 0);
    }
    _contentLayout->setContentsMargins(p, _title ? p / 2 : 0, p, p);

    const int width = int(std::floor(_layout.width));
    const int natural = _header->sizeHint().height() + contentHeight(width);
    const int height = int(std::round(kitClampOr(natural, _layout.minHeight, _layout.maxHeight, _layout.maxHeight)));

    // Overridden metrics place the window in a rectangle of their own size at the origin, not over
    // the real host.
    const QRect host = _metricsOverride ? QRect(QPoint(0, 0), _metricsOverride->raw.size.toSize())
                                        : ModalHost::globalRect(_host);
    QPointF topLeft;
    if (_layout.floating) {
        const ModalEdgeInsets& in = _layout.floatingInset;
        // For a host 400 wide at x 0 with insets of 40 left and right, the area runs from 40 to
        // 360. Its centre is 200, so a window 300 wide starts at 50.
        const QRectF area = QRectF(host).adjusted(in.left, in.top, -in.right, -in.bottom);
        topLeft = QPointF(area.center().x() - width / 2.0, area.center().y() - height / 2.0);
    } else {
        // Re-clamp: the window never leaves the safe area (unless it is
        // larger than it, when the offset is kept).
        if (const auto clamped = FormModalGeometry::clampOffset(_offset, _layout.safeSize, QSizeF(width, height))) {
            _offset = *clamped;
        }
        // With a safe width of 1000, a window width of 400 and an x offset of 50, the window
        // starts 300 + 50 = 350 from the host's left edge.
        topLeft = QPointF(host.left() + (_layout.safeSize.width() - width) / 2.0 + _offset.x(),
                          host.top() + (_layout.safeSize.height() - height) / 2.0 + _offset.y());
    }
    setGeometry(QRect(topLeft.toPoint(), QSize(width, height)));
}

// Works from the layout and size of the last relayout(), and does nothing when the step leaves the
// offset unchanged.
void FormModalTemplate::dragBy(QPointF delta)
{
    const QPointF next = FormModalGeometry::drag(_layout, _offset, delta, QSizeF(size()));
    if (next != _offset) {
        _offset = next;
        relayout();
    }
}

// Merges a burst of events into one relayout() on the next pass of the event loop, outside the
// event being handled. With this as the timer's context, the call is dropped if the dialog is
// destroyed first.
void FormModalTemplate::scheduleRelayout()
{
    if (_relayoutPending) {
        return;
    }
    _relayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a request raised by relayout() itself can schedule another pass.
        _relayoutPending = false;
        relayout();
    });
}

void FormModalTemplate::showEvent(QShowEvent* event)
{
    // Content may have changed since the constructor ran, so the size is corrected before the
    // window appears.
    relayout();
    QDialog::showEvent(event);
}

bool FormModalTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _host) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            scheduleRelayout();
        }
    } else if (watched == _content) {
        if (event->type() == QEvent::LayoutRequest) {
            scheduleRelayout();
        }
    } else if (watched == _header) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                _dragging = true;
                // Global coordinates are needed because the header moves along with the window;
                // local ones would shift after each step.
                _dragLast = e->globalPosition();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (_dragging) {
                const QPointF now = e->globalPosition();
                dragBy(now - _dragLast);
                // Advances even if the window could not move, so a drag held at an edge responds
                // at once when the mouse turns back.
                _dragLast = now;
                return true;
            }
            break;
        }
        // Releasing any button ends the drag.
        case QEvent::MouseButtonRelease:
            _dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
