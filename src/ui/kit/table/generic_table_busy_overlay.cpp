/*
 * Draws a fixed-size translucent box with a soft shadow and holds a progress ring at its middle.
 * It does not follow its parent's size by itself, so reposition() has to be called again whenever
 * the parent changes size.
 */
#include "ui/kit/table/generic_table_busy_overlay.h"

#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"

#include <QPainter>

namespace {
constexpr int kShadow = 12;
constexpr int kPadding = 16;
constexpr int kRing = 28;
} // namespace

GenericTableBusyOverlay::GenericTableBusyOverlay(QWidget* parent)
    : QWidget(parent)
    , _ring(new KitProgressRing(kRing, 2.2, this))
{
    // Clicks and wheel turns reach the widget beneath, so the box does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 28 + 2 * 16 + 2 * 12 gives 84 px a side; the shadow needs its own margin because a widget
    // cannot paint outside its rectangle.
    const int side = kRing + 2 * kPadding + 2 * kShadow;
    setFixedSize(side, side);
    _ring->move(kShadow + kPadding, kShadow + kPadding);
}

void GenericTableBusyOverlay::reposition()
{
    if (QWidget* p = parentWidget()) {
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
        raise();
    }
}

void GenericTableBusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KitPalette palette = KitPalette::current();
    const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    p.setPen(Qt::NoPen);
    // Four nearly clear layers, grown by 12, 9, 6 and 3 px, overlap most next to the box, so the
    // shadow fades outwards.
    for (int i = kShadow; i >= 1; i -= 3) {
        QColor c = palette.contentText;
        c.setAlphaF(20.0 / 255.0 / 4.0);
        p.setBrush(c);
        p.drawRoundedRect(box.adjusted(-i, -i, i, i), 12 + i, 12 + i);
    }
    p.setBrush(kitWithAlpha(palette.contentBackground, 210));
    p.drawRoundedRect(box, 12, 12);
}

#include "moc_generic_table_busy_overlay.cpp"
