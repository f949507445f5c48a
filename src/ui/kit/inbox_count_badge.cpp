/*
 * Paints a filled circle with a capped count in it, either as a widget of its own or through the
 * static paintMark into a painter that another widget supplies. setCount stores the number, shows
 * or hides the widget by it and asks for a repaint.
 */
#include "ui/kit/inbox_count_badge.h"

#include "ui/kit/my_text_style.h"

#include <QPainter>

InboxCountBadge::InboxCountBadge(int count, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(16, 16);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCount(count);
}

void InboxCountBadge::setCount(int count)
{
    _count = count;
    setVisible(count >= 1);
    update();
}

QString InboxCountBadge::labelFor(int count)
{
    // The cap starts at 100: 99 gives "99", 100 gives "99+".
    return count <= 99 ? QString::number(count) : QStringLiteral("99+");
}

QString InboxCountBadge::label() const
{
    return labelFor(_count);
}

void InboxCountBadge::paintMark(QPainter& painter, QPointF centre, double scale, const QString& label)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin before scaling keeps `centre` in the caller's coordinates, while
    // everything below is drawn around (0, 0) and grows evenly from there.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kColor));
    painter.drawEllipse(QRectF(-8, -8, 16, 16));
    QFont font = MyTextStyle::getStyle(Qt::white, 9, 700).font;
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text box is 2 units wider than the circle on each side, which gives "99+" room.
    painter.drawText(QRectF(-10, -8, 20, 16), Qt::AlignCenter, label);
    painter.restore();
}

void InboxCountBadge::paintEvent(QPaintEvent*)
{
    if (_count < 1) {
        return;
    }
    QPainter p(this);
    paintMark(p, QRectF(rect()).center(), 1.0, label());
}

#include "moc_inbox_count_badge.cpp"
