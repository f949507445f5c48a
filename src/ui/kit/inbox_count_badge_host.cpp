/*
 * Shows a count that follows an observable number and plays a short ripple when the number rises.
 * onCountChanged compares the new value with the one before, updates the mark at once and leaves
 * the ripple to the next turn of the event loop. One animation drives the whole effect:
 * RippleLayer, a child of the window, reads its current value at each paint and draws what
 * rippleRings and badgePulse give for it. The layer lies outside the badge's layout, so the badge
 * has to place, hide and delete it itself.
 */
#include "ui/kit/inbox_count_badge_host.h"

#include "ui/kit/inbox_count_badge.h"
#include "ui/kit/overlay_host.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// The curve is built on the first call and reused. It rises fast and slows towards 1, and t is
// held to 0..1 before the lookup.
double easeOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// The 36 x 36 area over the window where the rings and the swelling mark
// are drawn while the ripple runs.
class RippleLayer : public QWidget
{
public:
    // The layer borrows the animation and asks for the label at each paint, so a count that
    // changes during a ripple shows its new text.
    RippleLayer(QWidget* window, QVariantAnimation* ripple, std::function<QString()> label)
        : QWidget(window)
        , _ripple(ripple)
        , _label(std::move(label))
    {
        setObjectName(QStringLiteral("InboxCountBadgeRipple"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = _ripple->currentValue().toDouble();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const QColor red = QColor::fromRgba(InboxCountBadge::kColor);
        for (const InboxCountBadgeHost::Ring& ring : InboxCountBadgeHost::rippleRings(t)) {
            QColor c = red;
            c.setAlphaF(ring.opacity);
            p.setPen(QPen(c, ring.stroke));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, ring.radius, ring.radius);
        }
        InboxCountBadge::paintMark(p, centre, InboxCountBadgeHost::badgePulse(t), _label());
    }

private:
    QVariantAnimation* _ripple;
    std::function<QString()> _label;
};

} // namespace

// The scale climbs to 1.28 over the first 28 % of the run and falls back over the other 72 %. At t
// = 0.28 the second formula gives 1 + 0.28 * (1 - easeOut(0)) = 1.28, so both halves meet; in a
// run of 1100 ms that is at 308 ms.
double InboxCountBadgeHost::badgePulse(double t)
{
    if (t <= 0 || t >= 1) {
        return 1;
    }
    if (t < 0.28) {
        return 1 + 0.28 * easeOut(t / 0.28);
    }
    return 1 + 0.28 * (1 - easeOut((t - 0.28) / 0.72));
}

QList<InboxCountBadgeHost::Ring> InboxCountBadgeHost::rippleRings(double t)
{
    QList<Ring> rings;
    if (t <= 0) {
        return rings;
    }
    for (int i = 0; i < 3; ++i) {
        // Ring i starts at 0.16 * i and lives for 0.72 of the run. At t = 0.5 the third ring (i =
        // 2) has local = 0.18 / 0.72 = 0.25, which gives a radius of 11.5, a stroke of about 1.9
        // and an opacity of about 0.41.
        const double local = std::clamp((t - 0.16 * i) / 0.72, 0.0, 1.0);
        if (local <= 0 || local >= 1) {
            continue;
        }
        rings.append(Ring{8 + 14 * local, 2.2 * (1 - 0.55 * local), 0.55 * (1 - local)});
    }
    return rings;
}

InboxCountBadgeHost::InboxCountBadgeHost(Observable<int>* count, QWidget* icon, bool overlay, bool compact,
                                         QWidget* parent)
    : QWidget(parent)
    , _icon(icon)
    , _overlay(overlay)
    , _compact(compact)
{
    _ripple = new QVariantAnimation(this);
    _ripple->setStartValue(0.0);
    _ripple->setEndValue(1.0);
    _ripple->setDuration(kRippleMs);
    _mark = new InboxCountBadge(0, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (_icon) {
        row->addWidget(_icon);
        if (_overlay) {
            // Room for the part of the mark beyond the icon's corner.
            row->setContentsMargins(0, 4, 4, 0);
        } else {
            row->addWidget(_mark, 0, Qt::AlignVCenter);
        }
    } else {
        row->addWidget(_mark);
    }
    if (_icon && _overlay) {
        // The icon became a child after the mark did and would cover it. In this form the mark is
        // in no layout; placeMark sets its position.
        _mark->raise();
    }
    connect(_ripple, &QVariantAnimation::valueChanged, this, [this] {
        if (_rippleLayer) {
            _rippleLayer->update();
        }
    });
    connect(_ripple, &QVariantAnimation::finished, this, &InboxCountBadgeHost::endRipple);
    // Comes last because it writes to the mark and places it against the icon.
    setCount(count);
}

InboxCountBadgeHost::~InboxCountBadgeHost()
{
    // The layer is a child of the window and would outlive the badge, painting from an animation
    // that is deleted with the badge. This body runs before QObject deletes the children; if the
    // window has already deleted the layer, the pointer is null.
    delete _rippleLayer.data();
}

void InboxCountBadgeHost::setCount(Observable<int>* count)
{
    // Without this a change of the former number would still reach onCountChanged.
    if (_listener) {
        disconnect(_listener);
    }
    _source = count;
    _count = count ? count->value() : 0;
    if (count) {
        _listener = connect(count, &ObservableBase::changed, this, &InboxCountBadgeHost::onCountChanged);
    }
    _mark->setCount(_count);
    placeMark();
}

void InboxCountBadgeHost::onCountChanged()
{
    if (!_source) {
        return;
    }
    // Kept before it is overwritten, as only a rise starts the ripple: 3 to 5 does, 5 to 4 does
    // not.
    const int previous = _count;
    _count = _source->value();
    _mark->setCount(_count);
    placeMark();
    if (_count > previous) {
        QPointer<InboxCountBadgeHost> self(this);
        // Waits for the current event to end, so that a layout request posted when the mark
        // appears can be handled before the mark's position is read. The guarded pointer covers a
        // badge deleted in the meantime.
        QTimer::singleShot(0, this, [self] {
            // A badge that is not on screen (its page or drawer hidden)
            // draws no rings over what is.
            if (!self || self->_count < 1 || !self->isVisible()) {
                return;
            }
            // Made for the first ripple and kept for later ones.
            if (!self->_rippleLayer) {
                QWidget* window = self->window();
                self->_rippleLayer = new RippleLayer(window, self->_ripple,
                                                     [self] { return self ? self->_mark->label() : QString(); });
            }
            self->placeOverlay();
            // The layer draws the swelling mark over the resting one, which
            // keeps its place in the layout.
            // Above the window's content, under its popups, veils and dialogs.
            self->_rippleLayer->show();
            // raise() has to come before stackUnder(): the other way round it would lift the rings
            // above the overlay again.
            self->_rippleLayer->raise();
            if (OverlayHost* overlay = OverlayHost::of(self.data())) {
                self->_rippleLayer->stackUnder(overlay);
            }
            // start() leaves a running animation as it is, so stopping first lets a new rise begin
            // the ripple again from 0. A stop before the end does not emit `finished`, so the
            // layer stays shown.
            self->_ripple->stop();
            self->_ripple->start();
        });
    }
}

bool InboxCountBadgeHost::rippleRunning() const
{
    return _ripple->state() == QAbstractAnimation::Running;
}

double InboxCountBadgeHost::rippleValue() const
{
    return _ripple->currentValue().toDouble();
}

void InboxCountBadgeHost::placeMark()
{
    if (_icon && _overlay) {
        const QRect icon = _icon->geometry();
        // QRect::right() is left + width - 1, hence the + 1. For a 24 x 24 icon at (0, 4) the mark
        // goes to (12, 0) and its centre to (20, 8), which is 4 px inside the corner at (24, 4)
        // both ways.
        _mark->move(icon.right() + 1 - 12, icon.top() - 4);
    }
    if (_icon && _count < 1) {
        _mark->hide();
    }
}

void InboxCountBadgeHost::endRipple()
{
    _ripple->stop();
    if (_rippleLayer) {
        _rippleLayer->hide();
    }
}

void InboxCountBadgeHost::placeOverlay()
{
    if (!_rippleLayer) {
        return;
    }
    const QPoint centre = _mark->mapTo(_rippleLayer->parentWidget(), QRect(QPoint(0, 0), _mark->size()).center());
    // The integer centre of a 16 px mark rounds down to (7, 7). Taking 17 off puts the layer 10 px
    // left of and above the mark, so the layer's middle at 18 falls on the mark's middle at 8.
    _rippleLayer->move(centre - QPoint(17, 17));
}

void InboxCountBadgeHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMark();
    placeOverlay();
}

void InboxCountBadgeHost::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeOverlay();
}

void InboxCountBadgeHost::hideEvent(QHideEvent* event)
{
    // The rings are drawn on the window, not in the badge: they go with it.
    endRipple();
    QWidget::hideEvent(event);
}

#include "moc_inbox_count_badge_host.cpp"
