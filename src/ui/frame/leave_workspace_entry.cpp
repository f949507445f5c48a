/*
 * Draws one navigation entry in two forms and reports its tap through a signal, leaving the action
 * to whoever connects to it. The form is picked again at every paint from the current width, so
 * while the bar widens from 60 to 250 the entry stays icon-only until it reaches 120.
 */
#include "ui/frame/leave_workspace_entry.h"

#include "ui/frame/frame_icons.h"

#include <QPainter>

LeaveWorkspaceEntry::LeaveWorkspaceEntry(const QString& title, bool condensed, QWidget* parent)
    : LeftBarEntry(title, condensed, parent)
    , _title(title)
    , _condensed(condensed)
{
    setObjectName(QStringLiteral("LeaveWorkspaceEntry"));
}

void LeaveWorkspaceEntry::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = foreground(hovered());
    if (hovered()) {
        paintLitBackground(p);
    }
    const QRectF icon = iconRect();
    if (isExpandedForm()) {
        FrameIcons::paint(p, icon, 0xE10E, 20, fg);
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(fg);
        // The icon ends at 38, so in a 250 wide bar the text starts at 50 and is 192 wide, leaving
        // 8 free at the right.
        const QRect textRect(static_cast<int>(icon.right()) + 12, 0, width() - static_cast<int>(icon.right()) - 20,
                             height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(_title, Qt::ElideRight, textRect.width()));
        return;
    }
    if (hovered()) {
        paintIndicator(p);
    }
    FrameIcons::paint(p, icon, 0xE10E, 20, fg);
}

void LeaveWorkspaceEntry::onTap()
{
    Q_EMIT tapped();
}

#include "moc_leave_workspace_entry.cpp"
