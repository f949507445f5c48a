/*
 * Builds a dialog from a fixed header and a scrolling body, and keeps its geometry in step with
 * the content, the host and the user's dragging. These paths meet in relayout(), which asks
 * FormModalGeometry for the limits, measures the content and sets the window's rectangle. _layout
 * and _offset carry the last result over to the next drag. A separate flag follows a host resize
 * through to the body's resize, after which the focused field is revealed.
 */
#include "ui/kit/form_modal_template.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/ensure_focused_ime_field_visible.h"
#include "ui/kit/kit_clamp.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/my_container.h"
#include "ui/kit/my_text.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

FormModalTemplate::FormModalTemplate(QWidget* context, QWidget* child, Options options)
    : KitModalFrame(context, QStringLiteral("formModalSurface"), QStringLiteral("formModalHeader"))
    , _options(std::move(options))
    , _child(child)
    , _close(new KitIconButton(KitGlyph::close, 18, 4))
    , _scroll(new QScrollArea)
    , _content(new QWidget)
    , _contentLayout(new QVBoxLayout(_content))
    , _revealFocus(this, [this] {
        // Focus in the header or in another window must not scroll anything here.
        if (_content->isAncestorOf(QApplication::focusWidget())) {
            ensureFocusedImeFieldVisible();
        }
    })
{
    if (_options.title) {
        setWindowTitle(*_options.title);
    }
    surface()->setBorderRadiusAll(8);

    // Header.
    header()->setCursor(Qt::SizeAllCursor);
    QHBoxLayout* headerLayout = this->headerLayout();
    _close->setObjectName(QStringLiteral("formModalClose"));
    connect(_close, &QAbstractButton::clicked, this, &QDialog::reject);
    if (_options.title) {
        _title = makeTitle(*_options.title);
        headerLayout->addWidget(_title, 1);
        if (_options.headerAction) {
            headerLayout->addSpacing(8);
            headerLayout->addWidget(_options.headerAction, 0, Qt::AlignVCenter);
        }
        headerLayout->addSpacing(8);
        headerLayout->addWidget(_close, 0, Qt::AlignVCenter);
    } else {
        if (_options.headerAction) {
            // Without a title the extra control is not shown, but the header still becomes its
            // parent and so deletes it.
            _options.headerAction->hide();
            _options.headerAction->setParent(header());
        }
        headerLayout->addStretch(1);
        headerLayout->addWidget(_close, 0, Qt::AlignRight | Qt::AlignVCenter);
    }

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
    // Takes the spare height below the child when the window is taller than its content, as with a
    // large minHeight.
    _contentLayout->addStretch(0);
    _scroll->setWidget(_content);
    // The surface shows through the body (setWidget turns filling on).
    _scroll->viewport()->setAutoFillBackground(false);
    _content->setAutoFillBackground(false);
    // The content's LayoutRequest tells that its size needs changed; the scroll area's Resize
    // tells that the body got a new size.
    _content->installEventFilter(this);
    _scroll->installEventFilter(this);
    columnLayout()->addWidget(_scroll, 1);

    new ThemeRebuildMixin(this, [this] { update(); });
    // Also fills _layout, which dragBy() relies on.
    relayout();
}

int FormModalTemplate::contentHeight(int width) const
{
    // The width is that of the whole window, because the side padding is part of the content
    // layout's margins. relayout() must therefore set those margins before it measures.
    const int natural =
        _content->hasHeightForWidth() ? _content->heightForWidth(width) : _content->sizeHint().height();
    // The body scrolls whenever its content's minimum is taller than it,
    // and that minimum can exceed the height for the width (buttons ask for
    // their tap margins there only): the window takes the larger.
    return std::max(natural, _content->minimumSizeHint().height());
}

void FormModalTemplate::relayout()
{
    const ModalMetrics m = metrics();
    _layout = FormModalGeometry::layout(m, _options.sizing);
    const int p = int(_layout.padding);

    if (_title) {
        headerLayout()->setContentsMargins(p, p, p / 2, p);
    } else {
        headerLayout()->setContentsMargins(0, p / 2, p / 2, 0);
    }
    _contentLayout->setContentsMargins(p, _title ? p / 2 : 0, p, p);

    // Rounded down, so the window does not become wider than the room it was given.
    const int width = int(std::floor(_layout.width));
    const int natural = header()->sizeHint().height() + contentHeight(width);
    // Content beyond the maximum is left to the scroll area: a header of 60 and a body of 900 want
    // 960, but with a maximum of 720 the window is 720 and the body gets 660.
    const int height = int(std::round(kitClampOr(natural, _layout.minHeight, _layout.maxHeight, _layout.maxHeight)));

    const QRect host = hostRect();
    QPointF topLeft;
    if (_layout.floating) {
        // The drag offset plays no part here; it is kept for when the window is no longer
        // floating.
        const ModalEdgeInsets& in = _layout.floatingInset;
        const QRectF area = QRectF(host).adjusted(in.left, in.top, -in.right, -in.bottom);
        topLeft = QPointF(area.center().x() - width / 2.0, area.center().y() - height / 2.0);
    } else {
        // Re-clamp: the window never leaves the safe area (unless it is
        // larger than it, when the offset is kept).
        if (const auto clamped = FormModalGeometry::clampOffset(_offset, _layout.safeSize, QSizeF(width, height))) {
            _offset = *clamped;
        }
        topLeft = QPointF(host.left() + (_layout.safeSize.width() - width) / 2.0 + _offset.x(),
                          host.top() + (_layout.safeSize.height() - height) / 2.0 + _offset.y());
    }
    // An unchanged size brings no resize of the body, so the flag would stay set and make some
    // later, unrelated resize scroll to the focused field.
    if (size() == QSize(width, height)) {
        _revealFocusOnResize = false; // the body keeps its size
    }
    setGeometry(QRect(topLeft.toPoint(), QSize(width, height)));
}

void FormModalTemplate::dragBy(QPointF delta)
{
    const QPointF next = FormModalGeometry::drag(_layout, _offset, delta, QSizeF(size()));
    // A refused step, or one against the edge, leaves the offset as it was and needs no new
    // layout.
    if (next != _offset) {
        _offset = next;
        relayout();
    }
}

bool FormModalTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _content && event->type() == QEvent::LayoutRequest) {
        scheduleRelayout();
    } else if (watched == host() && event->type() == QEvent::Resize) {
        // Set before the frame handles the same event, so the flag is ready when the body's resize
        // follows.
        _revealFocusOnResize = true;
    } else if (watched == _scroll && event->type() == QEvent::Resize && _revealFocusOnResize) {
        // A filter runs before the receiver handles the event, so the viewport still has its old
        // size here and the reveal has to wait.
        _revealFocusOnResize = false;
        _revealFocus.request(); // after the area has taken its new size
    }
    return KitModalFrame::eventFilter(watched, event);
}

#include "moc_form_modal_template.cpp"
