/*
 * Draws an outlined search field around a frameless line edit and lays out its end area, where a
 * busy ring sits before an optional trailing view. The outline follows the focus of the inner
 * edit, so an event filter on the edit triggers the repaint. Showing the ring and replacing the
 * trailing view both recompute the gap between the two, so either may come first.
 */
#include "ui/kit/table/generic_table_search_field.h"

#include "ui/theme/theme_rebuild_mixin.h"
#include "ui/kit/kit_glyph.h"
#include "ui/kit/kit_layout_slot.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/my_text_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace {

class SearchGlyph : public QWidget
{
public:
    SearchGlyph()
    {
        setFixedSize(20, 20);
        // Clicks on the glyph go to the widget beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintKitGlyph(p, KitGlyph::search, QRectF(rect()).adjusted(1, 1, -1, -1),
                      kitWithAlpha(KitPalette::current().onSurface, 153), 1.6);
    }
};

} // namespace

GenericTableSearchField::GenericTableSearchField(QWidget* parent)
    : QFrame(parent)
    , _edit(new QLineEdit)
    , _ring(new KitProgressRing(16, 2.2))
    , _end(new QWidget)
    , _endLayout(new QHBoxLayout(_end))
{
    setObjectName(QStringLiteral("genericTableSearch"));
    setFixedHeight(48);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    layout->addWidget(new SearchGlyph, 0, Qt::AlignVCenter);
    _edit->setFrame(false);
    _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    _edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    _edit->setFont(MyTextStyle::bodyMedium().font);
    _edit->installEventFilter(this);
    layout->addWidget(_edit, 1);

    _endLayout->setContentsMargins(0, 0, 0, 0);
    _endLayout->setSpacing(0);
    // The minimum width holds room at the end even while the ring is hidden and no trailing view
    // is set.
    _end->setMinimumSize(36, 48);
    // The stretch pushes the ring and the trailing view to the right edge.
    _endLayout->addStretch(1);
    _endLayout->addWidget(_ring, 0, Qt::AlignVCenter);
    _ring->hide();
    layout->addWidget(_end, 0);
    new ThemeRebuildMixin(this, [this] { update(); });
}

void GenericTableSearchField::setBusy(bool busy)
{
    // isVisibleTo ignores whether the field itself is on screen; isVisible would report false for
    // a ring already switched on in a field not yet shown.
    if (_ring->isVisibleTo(this) == busy) {
        return;
    }
    _ring->setVisible(busy);
    // A gap of 6 after the ring when a trailing view follows.
    _endLayout->setSpacing(busy && _trailing ? 6 : 0);
}

void GenericTableSearchField::setTrailing(QWidget* trailing)
{
    if (!kitReplaceInLayout(_endLayout, _trailing, trailing, Qt::AlignVCenter)) {
        return;
    }
    if (trailing) {
        _endLayout->addSpacing(10);
    }
    _endLayout->setSpacing(_ring->isVisibleTo(this) && _trailing ? 6 : 0);
}

void GenericTableSearchField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KitPalette palette = KitPalette::current();
    const bool focused = _edit->hasFocus();
    QPen pen(focused ? palette.primary : palette.outline, focused ? 1.5 : 1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so half its width is kept free: a focused pen of 1.5 gives
    // an inset of 0.75 and the outline is not clipped.
    const double inset = pen.widthF() / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

bool GenericTableSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    // The event is only observed; the edit still receives it.
    return QFrame::eventFilter(watched, event);
}

#include "moc_generic_table_search_field.cpp"
