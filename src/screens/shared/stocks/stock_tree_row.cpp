/*
 * Paints one stock row by hand and routes its clicks by position. indent(), expanderRect() and
 * checkRect() form a chain in which each part starts where the one before ends, and painting,
 * spinner placement and mouse handling all read the same rectangles. The look is fixed at
 * construction, so a changed state needs a new row. Clicks go to the toggle, check or tap action
 * set from outside.
 */
#include "screens/shared/stocks/stock_tree_row.h"

#include "screens/shared/stocks/stock_toolbar_button.h"
#include "core/i18n/text_keys.h"
#include "ui/kit/kit_data_tool_tip.h"
#include "ui/kit/kit_load_failed.h"
#include "ui/kit/kit_palette.h"
#include "ui/kit/kit_progress_ring.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kOrange = QColor::fromRgb(0xEF, 0x6C, 0x00);

} // namespace

StockTreeRow::StockTreeRow(Look look, QWidget* parent)
    : QWidget(parent)
    , _look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner exists only when the row is built as loading; resizeEvent centres it in the
    // expander slot.
    if (_look.loading) {
        _spinner = new KitProgressRing(16, 2.0, this);
        _spinner->setColor(KitProgressRing::defaultColor());
    }
    setToolTip(kitDataToolTip(_look.name));
}

int StockTreeRow::indent() const
{
    // Level 1 starts at 8 + 24 = 32, level 2 at 56. The root row stays at 8 whatever its level.
    return _look.rootRow ? 8 : 8 + 24 * _look.level;
}

QRect StockTreeRow::expanderRect() const
{
    // A hidden expander has zero width but keeps its x. QRect::right() is left + width - 1, so
    // right() + 1 gives the next free pixel in both cases: 60 for a 28 pixel slot at 32, and 32
    // when the slot is hidden.
    return _look.showExpander ? QRect(indent(), (height() - 28) / 2, 28, 28) : QRect(indent(), 0, 0, 0);
}

QRect StockTreeRow::checkRect() const
{
    // The empty rectangle still carries the position, because the icon is placed from its right
    // edge. It contains no point, so clicks there fall through to the tap action.
    if (!_look.showCheck)
        return QRect(expanderRect().right() + 1, 0, 0, 0);
    return QRect(expanderRect().right() + 1, (height() - 28) / 2, 28, 28);
}

QSize StockTreeRow::sizeHint() const
{
    return {indent() + 28 + (_look.showCheck ? 28 : 0) + 28 + 220, kHeight};
}

QSize StockTreeRow::minimumSizeHint() const
{
    return {indent() + 28 + 80, kHeight};
}

void StockTreeRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_spinner) {
        const QRect r = expanderRect();
        _spinner->move(r.center() - QPoint(_spinner->width() / 2, _spinner->height() / 2));
    }
}

void StockTreeRow::paintEvent(QPaintEvent*)
{
    const KitPalette pal = KitPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all = rect();
    // A checked row is highlighted like a selected one only when it has no expander slot; with the
    // slot, the check box alone shows the state.
    if (_look.selected || (_look.checked && !_look.showExpander))
        p.fillRect(all, kitWithAlpha(pal.primary, pal.dark ? 60 : 28));
    if (_look.divider) {
        p.setPen(QPen(kitWithAlpha(pal.divider, 120), 1));
        p.drawLine(all.bottomLeft(), all.bottomRight());
    }
    const QColor muted = kitWithAlpha(pal.contentText, 150);

    // Expander.
    const QRect ex = expanderRect();
    if (_look.showExpander && !_look.loading && _look.expandable)
        paintStockGlyph(p, _look.expanded ? StockGlyph::chevronDown : StockGlyph::chevronRight, ex.adjusted(4, 4, -4, -4),
                        muted, 1.8);

    // Check box.
    if (_look.showCheck) {
        // The click area is 28 pixels wide, the drawn box 16, as 6 are taken off each side.
        const QRectF box = QRectF(checkRect()).adjusted(6, 6, -6, -6);
        if (_look.checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(pal.primary);
            p.drawRoundedRect(box, 3, 3);
            p.setPen(QPen(pal.onPrimary, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF{box.topLeft() + QPointF(box.width() * 0.22, box.height() * 0.52),
                                     box.topLeft() + QPointF(box.width() * 0.42, box.height() * 0.72),
                                     box.topLeft() + QPointF(box.width() * 0.78, box.height() * 0.3)});
        } else {
            p.setPen(QPen(muted, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 3, 3);
        }
    }

    // Icon.
    int x = checkRect().right() + 6;
    // Blocked wins over selected, so a blocked row keeps its red icon while selected.
    const QColor iconColor = _look.blocked ? StockColors::red : (_look.selected ? pal.primary : muted);
    paintStockGlyph(p, _look.icon, QRectF(x, (height() - 20) / 2.0, 20, 20), iconColor);
    x += 28;

    // Badge at the right end, then the name and the subtitle in what is left.
    int right = width() - 8;
    if (_look.provider && _look.providerBadge && !_look.badge.isEmpty()) {
        QFont f = font();
        f.setPixelSize(10);
        f.setWeight(QFont::DemiBold);
        const QFontMetrics fm(f);
        const int w = fm.horizontalAdvance(_look.badge) + 12;
        const QRect r(right - w, (height() - 18) / 2, w, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(kitWithAlpha(kOrange, 40));
        p.drawRoundedRect(r, 9, 9);
        p.setFont(f);
        p.setPen(kOrange);
        p.drawText(r, Qt::AlignCenter, _look.badge);
        // Moves the right limit to the left of the badge, so that the name and subtitle cannot run
        // under it.
        right = r.left() - 8;
    }
    QFont nameFont = font();
    nameFont.setPixelSize(14);
    nameFont.setWeight(_look.selected || (_look.checked && !_look.showExpander) ? QFont::Bold : QFont::Medium);
    QFont subFont = font();
    subFont.setPixelSize(11);
    const QFontMetrics nfm(nameFont);
    const QFontMetrics sfm(subFont);
    // The width includes the 8 pixel gap before the subtitle: a text 50 wide takes 52 + 8 = 60,
    // one 200 wide is capped at 140 + 8 = 148. The drawing below takes the 8 off again.
    const int subWidth = _look.subtitle.isEmpty() ? 0 : std::min(sfm.horizontalAdvance(_look.subtitle) + 2, 140) + 8; // +2: the advance is rounded down
    // The subtitle gets its room first and the name is elided into the rest. In a row 300 wide at
    // level 1 with an expander, no check box and no badge, right is 292 and x is 93, so a subWidth
    // of 60 leaves 139. The clamp keeps a very narrow row from giving a negative width.
    const int nameRoom = std::max(0, right - x - subWidth);
    const QString name = nfm.elidedText(_look.name, Qt::ElideRight, nameRoom);
    p.setFont(nameFont);
    p.setPen(_look.blocked ? StockColors::red : pal.contentText);
    const QRect nameRect(x, 0, nfm.horizontalAdvance(name) + 1, height());
    p.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, name);
    if (subWidth > 0) {
        p.setFont(subFont);
        p.setPen(muted);
        p.drawText(QRect(nameRect.right() + 8, 0, subWidth - 8, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   sfm.elidedText(_look.subtitle, Qt::ElideRight, subWidth - 8));
    }
}

void StockTreeRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // dragging off the row cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Copy before calling: the action may rebuild the list and delete this row.
    if (_look.showExpander && expanderRect().contains(pos)) {
        // A click in the expander slot ends here even when nothing can be toggled, so a leaf or a
        // loading row does not take it as a tap.
        if (_look.expandable && !_look.loading && _onToggle) {
            auto f = _onToggle;
            f();
        }
        return;
    }
    if (_look.showCheck && checkRect().contains(pos) && _onCheck) {
        auto f = _onCheck;
        f();
        return;
    }
    if (_onTap) {
        auto f = _onTap;
        f();
    }
}

// The offset repeats the formula of indent() for the level below: under a level 1 stock it is 8 +
// 24 * 2 = 56. Change both together, or the line no longer lines up with the rows.
KitLoadFailed* makeStockLevelFailedLine(int level, std::function<void()> onRetry)
{
    // Where the rows of the next level start.
    KitLoadFailed* line = KitLoadFailed::line(TR_KEY("ws_stock_children_failed"), std::move(onRetry), 8 + 24 * (level + 1));
    line->setObjectName(QStringLiteral("stockLevelFailed"));
    return line;
}

#include "moc_stock_tree_row.cpp"
