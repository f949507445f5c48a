/*
 * Draws the journal rows' icon buttons with QPainter and builds the cell with the spinner.
 * button() makes an IconButton, gives it its tooltip and connects the click; the widget then
 * paints itself from its glyph, its colour and its enabled, hover and focus state. Glyph points
 * are fractions of the icon square, so the shapes scale with kIcon while the pen width stays
 * fixed.
 */
#include "screens/journal/journal_row_buttons.h"

#include "ui/kit/kit_progress_ring.h"
#include "ui/kit/kit_tool_tip_key.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace JournalRowButtons {

namespace {

constexpr int kIcon = 14;
constexpr int kPad = 6;

void paintGlyph(QPainter& p, Glyph glyph, const QRectF& r, const QColor& color)
{
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width();
    const qreal h = r.height();
    switch (glyph) {
    case Glyph::view: {
        // An eye: two arcs and a pupil.
        QPainterPath eye;
        eye.moveTo(r.left(), r.center().y());
        // A quadratic curve gets only halfway to its control point: with h = 14 the control point
        // is 1.4 above the square, and the lid peaks 2.8 below its top.
        eye.quadTo(r.center().x(), r.top() - h * 0.1, r.right(), r.center().y());
        eye.quadTo(r.center().x(), r.bottom() + h * 0.1, r.left(), r.center().y());
        p.drawPath(eye);
        p.setBrush(color);
        p.drawEllipse(r.center(), w * 0.16, h * 0.16);
        break;
    }
    case Glyph::storno: {
        // A back arrow turning down: undo.
        QPainterPath arrow;
        arrow.moveTo(r.left() + w * 0.25, r.top() + h * 0.35);
        arrow.lineTo(r.right() - w * 0.3, r.top() + h * 0.35);
        // The negative sweep runs clockwise from the top of the arc's box to its bottom, at 0.35 +
        // 0.5 = 0.85 of the height, where the next line continues.
        arrow.arcTo(QRectF(r.right() - w * 0.55, r.top() + h * 0.35, w * 0.5, h * 0.5), 90, -180);
        arrow.lineTo(r.left() + w * 0.3, r.top() + h * 0.85);
        p.drawPath(arrow);
        p.drawPolyline(QPolygonF({QPointF(r.left() + w * 0.45, r.top() + h * 0.12),
                                  QPointF(r.left() + w * 0.2, r.top() + h * 0.35),
                                  QPointF(r.left() + w * 0.45, r.top() + h * 0.58)}));
        break;
    }
    case Glyph::remove: {
        // A bin: lid, handle and body with two ribs.
        p.drawLine(QPointF(r.left() + w * 0.1, r.top() + h * 0.22), QPointF(r.right() - w * 0.1, r.top() + h * 0.22));
        p.drawLine(QPointF(r.left() + w * 0.38, r.top() + h * 0.08), QPointF(r.right() - w * 0.38, r.top() + h * 0.08));
        QPainterPath body;
        body.moveTo(r.left() + w * 0.2, r.top() + h * 0.3);
        body.lineTo(r.left() + w * 0.27, r.bottom() - h * 0.04);
        body.lineTo(r.right() - w * 0.27, r.bottom() - h * 0.04);
        body.lineTo(r.right() - w * 0.2, r.top() + h * 0.3);
        p.drawPath(body);
        p.drawLine(QPointF(r.center().x() - w * 0.08, r.top() + h * 0.42),
                   QPointF(r.center().x() - w * 0.08, r.bottom() - h * 0.18));
        p.drawLine(QPointF(r.center().x() + w * 0.08, r.top() + h * 0.42),
                   QPointF(r.center().x() + w * 0.08, r.bottom() - h * 0.18));
        break;
    }
    }
}

} // namespace

IconButton::IconButton(Glyph glyph, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), _glyph(glyph), _color(color)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not focus it, so the stronger background does not
    // linger after a mouse click.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint on enter and leave, which paintEvent needs because it reads underMouse().
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

// 14 + 2 * 6 makes a square of 26, which the constructor also fixes as the size.
QSize IconButton::sizeHint() const { return QSize(kIcon + 2 * kPad, kIcon + 2 * kPad); }

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = isEnabled() ? _color : QColor(0x9E9E9E);
    QColor back = color;
    back.setAlpha(isEnabled() && (underMouse() || hasFocus()) ? 70 : 40);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    paintGlyph(p, _glyph, QRectF(kPad, kPad, kIcon, kIcon), color);
}

IconButton* button(QWidget* parent, Glyph glyph, const QString& tooltipKey, const QColor& color,
                   std::function<void()> action)
{
    auto* b = new IconButton(glyph, color, parent);
    KitToolTipKey::set(b, tooltipKey);
    // Read back from the tooltip, so the key has to be set first.
    b->setAccessibleName(b->toolTip());
    // The button is the connection's context, so the action is dropped with it; an empty action
    // makes the click do nothing.
    QObject::connect(b, &QAbstractButton::clicked, b, [action] {
        if (action) {
            action();
        }
    });
    return b;
}

QWidget* busyCell(QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 0, 0);
    row->addWidget(new KitProgressRing(18, 2.2));
    row->addStretch();
    return cell;
}

} // namespace JournalRowButtons

#include "moc_journal_row_buttons.cpp"
