/*
 * Paints a clickable navigation entry and emits tapped() when the left button is released over it.
 * Hover events set a flag and request a repaint, and paintEvent() reads the flag to pick the
 * colours. The expanded form shows icon and title, the other one the icon alone, with a bar at the
 * left edge while hovered.
 */
#include "view/layouts/leave_workspace_entry.h"

#include "view/layouts/frame_colors.h"
#include "view/layouts/frame_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

LeaveWorkspaceEntry::LeaveWorkspaceEntry(const QString& title, bool condensed, QWidget* parent)
    : QWidget(parent)
    , _title(title)
    , _condensed(condensed)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(42);
    setToolTip(condensed ? title : QString());
    setObjectName(QStringLiteral("LeaveWorkspaceEntry"));
}

void LeaveWorkspaceEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = _hovered ? FrameColors::leftBarActiveItem() : FrameColors::leftBarForeground();
    if (_hovered) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(4, 3, -4, -3), 6, 6);
        p.fillPath(path, FrameColors::leftBarActiveItemBackground());
    }
    if (isExpandedForm()) {
        const QRectF iconRect(18, (height() - 20) / 2.0, 20, 20);
        FrameIcons::paint(p, iconRect, 0xE10E, 20, fg);
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(fg);
        // The icon ends at 18 + 20 = 38, so the text starts at 50, and its width of width() - 58
        // leaves 8 pixels at the right: in a 240 pixel entry it spans 50 to 232.
        const QRect textRect(static_cast<int>(iconRect.right()) + 12, 0,
                             width() - static_cast<int>(iconRect.right()) - 20, height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(_title, Qt::ElideRight, textRect.width()));
        return;
    }
    if (_hovered) {
        p.fillRect(QRectF(0, (height() - 26) / 2.0, 6, 26), FrameColors::leftBarActiveItem());
    }
    FrameIcons::paint(p, QRectF(18, (height() - 20) / 2.0, 20, 20), 0xE10E, 20, fg);
}

void LeaveWorkspaceEntry::enterEvent(QEnterEvent* event)
{
    _hovered = true;
    update();
    QWidget::enterEvent(event);
}

void LeaveWorkspaceEntry::leaveEvent(QEvent* event)
{
    _hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void LeaveWorkspaceEntry::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the entry before the release does not count, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
